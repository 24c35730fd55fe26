#include "presentation/CardLayoutGeometry.h"

#include <deque>

namespace Playing {

namespace {

// The offsets of one row of `totalCards` cards `step` apart, leftmost first.
std::vector<float> RowOffsets(int totalCards, float step) {
    // Each positive offset is appended and its negative put in front, so the
    // list comes out leftmost first.
    std::deque<float> offsets;
    if (totalCards % 2 == 1) {
        offsets.push_back(0.0f);
        for (int i = 1; i <= (totalCards - 1) / 2; ++i) {
            offsets.push_back(step * static_cast<float>(i));
            offsets.push_front(-step * static_cast<float>(i));
        }
    } else {
        for (int i = 0; i < totalCards / 2; ++i) {
            const float offset = step / 2.0f + step * static_cast<float>(i);
            offsets.push_back(offset);
            offsets.push_front(-offset);
        }
    }
    return {offsets.begin(), offsets.end()};
}

float StepFor(float cardWidth, int cardsInRow, float totalSpace) {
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
    if (rows <= 1 || totalCards <= ONE_ROW_MOST) {
        std::vector<Game::Vector2> points;
        const float y = baseCardPosition.y + BOTTOM_ROW_HEIGHT * cardSize.y;
        const float step = StepFor(cardSize.x, totalCards, screenWidth * widthShare);
        for (const float x : RowOffsets(totalCards, step)) {
            points.push_back({x, y});
        }
        return points;
    }
    const int upperCount = (totalCards + 1) / 2;
    const float step = StepFor(cardSize.x, upperCount, screenWidth * widthShare);
    const float lowerY = baseCardPosition.y + BOTTOM_ROW_HEIGHT * cardSize.y;
    std::vector<Game::Vector2> points;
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
    for (int i = 0; i < totalCards; ++i) {
        points.push_back(
            {baseCardPosition.x + static_cast<float>(i) * ROBOT_STEP * cardSize.x, baseCardPosition.y});
    }
    return points;
}

}  // namespace Playing
