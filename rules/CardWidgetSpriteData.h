#pragma once

#include <string>

namespace Playing {

// The art of one card: five image references, each the resource name of an
// image (e.g. "CardResources/CardComponents/Default/Ranks/Heart/07"). The card
// art loader fills them; the card widget resolves them to images.
struct CardWidgetSpriteData {
    std::string CardBakgroundImage;
    std::string CardTypeImage;
    std::string SuitIcon;
    std::string RankIcon;
    std::string CenterIcon;

    friend bool operator==(const CardWidgetSpriteData&, const CardWidgetSpriteData&) = default;
};

}  // namespace Playing
