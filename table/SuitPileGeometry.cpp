#include "table/SuitPileGeometry.h"

#include <algorithm>

namespace Playing {

namespace {

std::vector<float> Steps(float first, float direction, int totalCards) {
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(std::max(totalCards, 0)));
    for (int i = 0; i < totalCards; ++i) {
        values.push_back(first + direction * SuitPileGeometry::CardMargin * static_cast<float>(i));
    }
    return values;
}

}  // namespace

std::vector<float> SuitPileGeometry::GetMarginForLowerCards(Game::Vector2 base, Game::Vector2 cardSize,
                                                            int totalCards, bool isLeft) {
    return isLeft ? Steps(base.x + LOWER_X * cardSize.x, 1.0f, totalCards)
                  : Steps(base.y + LOWER_Y * cardSize.y, -1.0f, totalCards);
}

std::vector<float> SuitPileGeometry::GetMarginForHigherCards(Game::Vector2 base, Game::Vector2 cardSize,
                                                             int totalCards, bool isLeft) {
    return isLeft ? Steps(base.x + HIGHER_X * cardSize.x, -1.0f, totalCards)
                  : Steps(base.y + HIGHER_Y * cardSize.y, 1.0f, totalCards);
}

}  // namespace Playing
