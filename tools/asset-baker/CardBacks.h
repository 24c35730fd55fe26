// The backs of the cards, one per card style.
#pragma once

#include "tools/asset-baker/Fonts.h"
#include "tools/asset-baker/OutputFolder.h"

namespace Tools {

// CardResources/BackGrounds/BlindCards/00.png (Default: deep red) and 01.png (Type1: deep blue).
void BakeCardBacks(OutputFolder& out, const Fonts& fonts);

}  // namespace Tools
