// White glyph icons for buttons, drawn as shapes so their edges stay crisp.
#pragma once

#include "tools/asset-baker/Fonts.h"
#include "tools/asset-baker/OutputFolder.h"

namespace Tools {

constexpr int UI_ICON_SIZE = 64;

// UI/Icons/{Back,Chart,Close,Eye,Help,Info,Menu,Palette,Play,Restart,Share,Star,Trophy}.png.
void BakeUiIcons(OutputFolder& out, const Fonts& fonts);

}  // namespace Tools
