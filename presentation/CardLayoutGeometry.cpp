/*
 * Computes where the cards of a hand go, as plain positions without touching any widget. For the
 * bottom hand, StepFor picks the spacing, RowOffsets spreads the cards evenly around x = 0, and
 * the callers add the row's height. Only the y of the base position counts there, whereas the
 * robot's row starts at its base x and grows from it.
 */
#include "presentation/CardLayoutGeometry.h"

#include <algorithm>

namespace Playing {

namespace {

// The offsets of one row of `totalCards` cards `step` apart, leftmost first:
// symmetric about 0, a card at 0 when their number is odd.
std::vector<float> RowOffsets(int totalCards, float step) {
    const int half = std::max(totalCards, 0) / 2;
    std::vector<float> offsets;
    offsets.reserve(static_cast<std::size_t>(std::max(totalCards, 0)));
    // Five cards at step 80 have half = 2 and give -160, -80, 0, 80, 160.
    if (totalCards % 2 == 1) {
        for (int i = half; i >= 1; --i) {
            offsets.push_back(-step * static_cast<float>(i));
        }
        offsets.push_back(0.0f);
        for (int i = 1; i <= half; ++i) {
            offsets.push_back(step * static_cast<float>(i));
        }
    } else {
        // With an even count no card sits at 0; the middle two lie half a step either side. Four
        // cards at step 80 give -120, -40, 40, 120.
        for (int i = half - 1; i >= 0; --i) {
            offsets.push_back(-(step / 2.0f + step * static_cast<float>(i)));
        }
        for (int i = 0; i < half; ++i) {
            offsets.push_back(step / 2.0f + step * static_cast<float>(i));
        }
    }
    return offsets;
}

float StepFor(float cardWidth, int cardsInRow, float totalSpace) {
    // Dividing by one more than the count leaves room at the ends of the row. Nine cards in 800
    // units may be 80 apart: cards 100 wide then overlap by 20, while cards 60 wide lie edge to
    // edge at step 60.
    const float step = totalSpace / static_cast<float>(cardsInRow + 1);
    return cardWidth <= step ? cardWidth : step;
}

}  // namespace

std::vector<float> CardLayoutGeometry::GetLeftMarginBottomUserCards(float cardWidth, int totalCards,
                                                                    float screenWidth) {
    if (totalCards <= 0) {
        return {};
    }
    return RowOffsets(totalCards, StepFor(cardWidth, totalCards, screenWidth * BOTTOM_WIDTH_SHARE));
}

std::vector<Game::Vector2> CardLayoutGeometry::GetBottomUserCardsPosition(Game::Vector2 cardSize,
                                                                          Game::Vector2 baseCardPosition,
                                                                          int totalCards, float screenWidth) {
    std::vector<Game::Vector2> points;
    points.reserve(static_cast<std::size_t>(std::max(totalCards, 0)));
    const float y = baseCardPosition.y + BOTTOM_ROW_HEIGHT * cardSize.y;
    for (const float x : GetLeftMarginBottomUserCards(cardSize.x, totalCards, screenWidth)) {
        points.push_back({x, y});
    }
    return points;
}

std::vector<Game::Vector2> CardLayoutGeometry::GetBottomUserCardsInRows(Game::Vector2 cardSize,
                                                                        Game::Vector2 baseCardPosition,
                                                                        int totalCards, float screenWidth,
                                                                        int rows, float widthShare) {
    // Small hands stay in one row even when more rows are asked for; beyond that, any `rows` above
    // 1 gives exactly two.
    if (rows <= 1 || totalCards <= ONE_ROW_MOST) {
        std::vector<Game::Vector2> points;
        points.reserve(static_cast<std::size_t>(std::max(totalCards, 0)));
        const float y = baseCardPosition.y + BOTTOM_ROW_HEIGHT * cardSize.y;
        const float step = StepFor(cardSize.x, totalCards, screenWidth * widthShare);
        for (const float x : RowOffsets(totalCards, step)) {
            points.push_back({x, y});
        }
        return points;
    }
    // The upper row takes the odd card: 13 cards split into 7 and 6.
    const int upperCount = (totalCards + 1) / 2;
    // Both rows share the step of the fuller one. With 7 and 6 cards, the lower cards are
    // therefore centred on the gaps between the upper ones.
    const float step = StepFor(cardSize.x, upperCount, screenWidth * widthShare);
    const float lowerY = baseCardPosition.y + BOTTOM_ROW_HEIGHT * cardSize.y;
    std::vector<Game::Vector2> points;
    points.reserve(static_cast<std::size_t>(totalCards));
    // The upper row comes first in the result, so the first card of the hand is at its left end.
    for (const float x : RowOffsets(upperCount, step)) {
        points.push_back({x, lowerY + UPPER_ROW_STEP * cardSize.y});
    }
    for (const float x : RowOffsets(totalCards - upperCount, step)) {
        points.push_back({x, lowerY});
    }
    return points;
}

std::vector<Game::Vector2> CardLayoutGeometry::GetRobotUserCardPositions(Game::Vector2 baseCardPosition,
                                                                         Game::Vector2 cardSize,
                                                                         int totalCards) {
    std::vector<Game::Vector2> points;
    points.reserve(static_cast<std::size_t>(std::max(totalCards, 0)));
    // A count of zero or less returns an empty list.
    for (int i = 0; i < totalCards; ++i) {
        points.push_back(
            {baseCardPosition.x + static_cast<float>(i) * ROBOT_STEP * cardSize.x, baseCardPosition.y});
    }
    return points;
}

}  // namespace Playing
