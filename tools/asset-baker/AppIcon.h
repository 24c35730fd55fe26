// The program's own icon: a fan of three cards, a seven in front, on felt.
#pragma once

#include "tools/asset-baker/Fonts.h"
#include "tools/asset-baker/OutputFolder.h"

namespace Tools {

// Icons/app-48.png, app-64.png, app-128.png, app-256.png and the same as vector art, app.svg.
void BakeAppIcons(OutputFolder& out, const Fonts& fonts);

}  // namespace Tools
