#pragma once

#include <vector>

#include "common/core/Vector2.h"

namespace Playing {

// Where the cards of a suit pile lie around its base point: the seven on it,
// tilted; the lower run stepping right and down from below-right of it, the
// higher run stepping left and up from above-left, 5 units per card so every
// card stays visible.
class SuitPileGeometry {
public:
    static constexpr float CardMargin = 5.0f;
    static constexpr float CENTER_CARD_ROTATION = 55.0f;
    static constexpr float LOWER_X = 0.5f;    // card widths right of the base
    static constexpr float LOWER_Y = -0.6f;   // card heights below the base
    static constexpr float HIGHER_X = -0.5f;  // card widths left of the base
    static constexpr float HIGHER_Y = 0.7f;   // card heights above the base

    // The x coordinates (isLeft) or y coordinates of a run of totalCards places.
    static std::vector<float> GetMarginForLowerCards(Game::Vector2 base, Game::Vector2 cardSize,
                                                     int totalCards, bool isLeft);
    static std::vector<float> GetMarginForHigherCards(Game::Vector2 base, Game::Vector2 cardSize,
                                                      int totalCards, bool isLeft);

    // The stretch of the table the piles' cards can cover (every run at its
    // longest, each card at `cardScale`), as one box in the cards' layer.
    struct Area {
        Game::Vector2 min;
        Game::Vector2 max;
        bool Contains(Game::Vector2 point) const {
            return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
        }
    };
    static Area AreaOf(const std::vector<Game::Vector2>& bases, Game::Vector2 cardSize, float cardScale);
};

}  // namespace Playing
