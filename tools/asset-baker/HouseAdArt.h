// The house advertisements' art: the game advertising its own features.
#pragma once

#include "tools/asset-baker/OutputFolder.h"

namespace Tools {

// Ads/HouseInterstitial.png (1600 × 900): a framed felt with a fan of cards, room for a
// title above and a text below; Ads/HouseBanner.png (720 × 96): a strip with one card at its left.
void BakeHouseAdArt(OutputFolder& out);

}  // namespace Tools
