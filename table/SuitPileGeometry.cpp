/*
 * Works out coordinates for the cards of the suit piles without touching a widget: one axis of a
 * run per call, or one box around all piles. Both build on the same offsets and margin from the
 * header, so a change there moves cards and box together.
 */
#include "table/SuitPileGeometry.h"

#include <algorithm>

namespace Playing {

namespace {

// With first 100, direction -1 and three cards this gives 100, 95, 90. A negative count is raised
// to zero before the cast, which would otherwise ask reserve for a huge size.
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

SuitPileGeometry::Area SuitPileGeometry::AreaOf(const std::vector<Game::Vector2>& bases,
                                                Game::Vector2 cardSize, float cardScale) {
    if (bases.empty()) {
        return {};
    }
    // A run holds at most six cards beside its seven, each one margin on.
    constexpr float RUN = 6.0f * CardMargin;
    // The scale shrinks or grows only the card's own half size; the runs' offsets stay in unscaled
    // card sizes.
    const Game::Vector2 half{cardSize.x * cardScale * 0.5f, cardSize.y * cardScale * 0.5f};
    Area area{bases.front(), bases.front()};
    for (const Game::Vector2 base : bases) {
        area.min.x = std::min(area.min.x, base.x + HIGHER_X * cardSize.x - RUN - half.x);
        area.max.x = std::max(area.max.x, base.x + LOWER_X * cardSize.x + RUN + half.x);
        area.min.y = std::min(area.min.y, base.y + LOWER_Y * cardSize.y - RUN - half.y);
        area.max.y = std::max(area.max.y, base.y + HIGHER_Y * cardSize.y + RUN + half.y);
    }
    return area;
}

}  // namespace Playing
