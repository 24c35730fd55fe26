// The player's hand in rows: an upright window puts a long hand in two rows of
// one step, the first cards behind; a short hand, or one row, is the one-row formula.
#include <gtest/gtest.h>

#include "presentation/CardLayoutGeometry.h"

namespace Playing {
namespace {

constexpr Game::Vector2 CARD{193.0f, 242.0f};
constexpr Game::Vector2 BASE{0.0f, -900.0f};

TEST(CardLayoutGeometryTest, ALongHandTakesTwoRowsOfOneStepWithTheFirstCardsBehind) {
    const auto points = CardLayoutGeometry::GetBottomUserCardsInRows(CARD, BASE, 13, 1080.0f, 2, 0.9f);
    ASSERT_EQ(points.size(), 13u);
    const float lower = BASE.y + 0.35f * CARD.y;
    const float step = 1080.0f * 0.9f / 8.0f;  // the upper row's seven cards, split eight ways
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool upper = i < 7;
        EXPECT_FLOAT_EQ(points[i].y, upper ? lower + 0.5f * CARD.y : lower) << i;
    }
    EXPECT_FLOAT_EQ(points[0].x, -3.0f * step);
    EXPECT_FLOAT_EQ(points[6].x, 3.0f * step);
    EXPECT_FLOAT_EQ(points[7].x, -2.5f * step);
    EXPECT_FLOAT_EQ(points[12].x, 2.5f * step);
}

TEST(CardLayoutGeometryTest, AShortHandOrASingleRowIsTheOneRowLayout) {
    struct Case {
        int cards;
        int rows;
        float share;
    };
    for (const Case c : {Case{7, 2, 0.75f}, Case{13, 1, 0.75f}, Case{3, 2, 0.75f}, Case{0, 2, 0.75f}}) {
        const auto rows =
            CardLayoutGeometry::GetBottomUserCardsInRows(CARD, BASE, c.cards, 1280.0f, c.rows, c.share);
        const auto row = CardLayoutGeometry::GetBottomUserCardsPosition(CARD, BASE, c.cards, 1280.0f);
        ASSERT_EQ(rows.size(), row.size()) << c.cards;
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(rows[i], row[i]) << c.cards << " cards, " << i;
        }
    }
}

}  // namespace
}  // namespace Playing
