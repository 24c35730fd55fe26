// The four table felts, shared by the home screen and the table.
#pragma once

#include "tools/asset-baker/OutputFolder.h"

namespace Tools {

constexpr int BACKGROUND_WIDTH = 1920;
constexpr int BACKGROUND_HEIGHT = 1080;

// Backgrounds/red.png, green.png, blue.png, purple.png: opaque, full reference-canvas size.
void BakeBackgrounds(OutputFolder& out);

}  // namespace Tools
