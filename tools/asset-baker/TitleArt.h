// The game's title art for the first and home screens.
#pragma once

#include "tools/asset-baker/Fonts.h"
#include "tools/asset-baker/OutputFolder.h"

namespace Tools {

// UI/Title.png (1200 × 320): "Pellmara" in gold with a dark rim and a soft
// shadow, over a gold rule with the four suits.
void BakeTitleArt(OutputFolder& out, const Fonts& fonts);

}  // namespace Tools
