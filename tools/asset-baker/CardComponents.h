// Rank glyphs and suit symbols for every card style: the pieces the card
// template lays on the face base.
#pragma once

#include "tools/asset-baker/Fonts.h"
#include "tools/asset-baker/OutputFolder.h"

namespace Tools {

// Image sizes, for the card template.
constexpr int RANK_IMAGE_WIDTH = 48;
constexpr int RANK_IMAGE_HEIGHT = 56;
constexpr int CENTRE_SUIT_SIZE = 110;
constexpr int CORNER_SUIT_SIZE = 36;

// CardResources/CardComponents/{style}/Ranks/{suit}/01..13.png and .../Suits/{suit}/00..01.png.
void BakeCardComponents(OutputFolder& out, const Fonts& fonts);

}  // namespace Tools
