#pragma once

#include <vector>

#include "common/core/Vector2.h"

namespace Playing {

// Where the cards of a hand go, in the card layer's units (y up). Pure: these
// compute points from sizes, counts and the measured screen width, and move nothing.
class CardLayoutGeometry {
public:
    static constexpr float BOTTOM_ROW_HEIGHT =
        0.35f;  // the bottom row sits this many card heights above its marker
    static constexpr float BOTTOM_WIDTH_SHARE = 0.75f;  // share of the screen width the bottom hand may span
    static constexpr float ROBOT_STEP = 0.3f;           // a robot card shows this share of its width
    // A hand in two rows (a window taller than wide): the upper row shows this
    // many card heights above the lower, which covers the rest of it; a hand
    // takes two rows only when it holds more cards than this.
    static constexpr float UPPER_ROW_STEP = 0.5f;
    static constexpr int ONE_ROW_MOST = 7;

    // x offsets of the bottom hand, ascending and symmetric about 0. The step
    // is the hand's share of the screen split n + 1 ways, but never more than
    // one card width: cards overlap rather than spread apart.
    static std::vector<float> GetLeftMarginBottomUserCards(float cardWidth, int totalCards,
                                                           float screenWidth);
    // The bottom hand's points: centred on x = 0, one row above the marker.
    static std::vector<Game::Vector2> GetBottomUserCardsPosition(Game::Vector2 cardSize,
                                                                 Game::Vector2 baseCardPosition,
                                                                 int totalCards, float screenWidth);
    // The bottom hand in up to `rows` rows across `widthShare` of the screen
    // width: the first cards (the lower ones in hand order) in the upper row,
    // the rest in front of them in the row the single row would take; both rows
    // share one step, centred. One row and the share 0.75 give the points above.
    static std::vector<Game::Vector2> GetBottomUserCardsInRows(Game::Vector2 cardSize,
                                                               Game::Vector2 baseCardPosition, int totalCards,
                                                               float screenWidth, int rows, float widthShare);
    // A robot hand: a fan growing to the right from the marker.
    static std::vector<Game::Vector2> GetRobotUserCardPositions(Game::Vector2 baseCardPosition,
                                                                Game::Vector2 cardSize, int totalCards);
};

}  // namespace Playing
