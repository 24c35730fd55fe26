/*
 * Checks how round scores are stored, added up and ranked. Each ScoreItem row goes into a
 * ScoreBoardDataContainer, which sums the points per seat; the ranking then sorts those sums with
 * the fewest points first. The comparator never reports a tie, so the order of equal totals is
 * tested as closely as the sums. The last test pins the text that a ranking call logs, which
 * depends on the ToString forms.
 */
#include <vector>

#include <gtest/gtest.h>

#include "rules/ScoreBoardDataContainer.h"
#include "tests/common/LogCapture.h"

namespace Playing {
namespace {

using B = SeatIndex;

// The four points all differ, so two seats swapped in the constructor or in GetPointBySeat would
// show.
TEST(ScoreItem, IsBuiltRoundBottomLeftTopRight) {
    const ScoreItem row(3, 1, 2, 4, 8);
    EXPECT_EQ(row.RoundNumber, 3);
    EXPECT_EQ(row.UserPointBottom, 1);
    EXPECT_EQ(row.UserPointLeft, 2);
    EXPECT_EQ(row.UserPointTop, 4);
    EXPECT_EQ(row.UserPointRight, 8);
    EXPECT_EQ(row.GetPointBySeat(B::TopSeatIndex), 4);
    EXPECT_EQ(row.GetPointBySeat(B::RightSeatIndex), 8);
    // 9 is no seat, and the lookup answers 0 for it rather than failing.
    EXPECT_EQ(row.GetPointBySeat(static_cast<SeatIndex>(9)), 0);
}

TEST(ScoreBoardDataContainer, TotalsAddUpEveryRowPerSeat) {
    ScoreBoardDataContainer sheet;
    for (const auto& [seat, item] : sheet.GetTotalPointsForAll()) {
        EXPECT_EQ(item.Points, 0);
        EXPECT_EQ(item.Seat, seat);
    }
    sheet.AddScore(ScoreItem(1, 0, 20, 31, 15));
    sheet.AddScore(ScoreItem(2, 12, 0, 9, 30));
    const auto totals = sheet.GetTotalPointsForAll();
    // Bottom 0 + 12, Left 20 + 0, Top 31 + 9 and Right 15 + 30 give 12, 20, 40 and 45, which
    // already rise in seat order, so the ranking below lists the seats the same way.
    EXPECT_EQ(totals.at(B::BottomSeatIndex).Points, 12);
    EXPECT_EQ(totals.at(B::LeftSeatIndex).Points, 20);
    EXPECT_EQ(totals.at(B::TopSeatIndex).Points, 40);
    EXPECT_EQ(totals.at(B::RightSeatIndex).Points, 45);
    EXPECT_EQ(sheet.GetWinnersBySeatIndex(), (std::vector<SeatIndex>{B::BottomSeatIndex, B::LeftSeatIndex,
                                                                     B::TopSeatIndex, B::RightSeatIndex}));
    ASSERT_EQ(sheet.ScoreDataList().size(), 2u);
    EXPECT_EQ(sheet.ScoreDataList()[1].RoundNumber, 2);
    sheet.ClearData();
    EXPECT_TRUE(sheet.ScoreDataList().empty());
}

// Equal totals rank Left, Top, Right, Bottom: the human never wins a tie.
TEST(ScoreBoardDataContainer, RankingAndItsTieOrder) {
    struct Case {
        int bottom, left, top, right;
        std::vector<SeatIndex> expected;
    };
    // In the third row Top and Bottom share 10 points, so Top comes first by the tie order, then
    // Left with 25 and Right with 30.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, {B::LeftSeatIndex, B::TopSeatIndex, B::RightSeatIndex, B::BottomSeatIndex}},
        {5, 5, 5, 5, {B::LeftSeatIndex, B::TopSeatIndex, B::RightSeatIndex, B::BottomSeatIndex}},
        {10, 25, 10, 30, {B::TopSeatIndex, B::BottomSeatIndex, B::LeftSeatIndex, B::RightSeatIndex}},
        {3, 9, 9, 1, {B::RightSeatIndex, B::BottomSeatIndex, B::LeftSeatIndex, B::TopSeatIndex}},
        {7, 8, 9, 7, {B::RightSeatIndex, B::BottomSeatIndex, B::LeftSeatIndex, B::TopSeatIndex}},
        {40, 30, 20, 10, {B::RightSeatIndex, B::TopSeatIndex, B::LeftSeatIndex, B::BottomSeatIndex}},
        {2, 2, 1, 2, {B::TopSeatIndex, B::LeftSeatIndex, B::RightSeatIndex, B::BottomSeatIndex}},
    };
    for (const auto& c : cases) {
        ScoreBoardDataContainer sheet;
        sheet.AddScore(ScoreItem(1, c.bottom, c.left, c.top, c.right));
        EXPECT_EQ(sheet.GetWinnersBySeatIndex(), c.expected)
            << "B" << c.bottom << " L" << c.left << " T" << c.top << " R" << c.right;
    }
}

TEST(ScoreBoardDataContainer, ComparatorIsNeverZero) {
    const WinnerDataModel low{B::LeftSeatIndex, 3};
    const WinnerDataModel high{B::TopSeatIndex, 9};
    EXPECT_EQ(ScoreBoardDataContainer::WinnerSortComparator(&high, &low), 1);
    EXPECT_EQ(ScoreBoardDataContainer::WinnerSortComparator(&low, &high), -1);
    // Equal points give -1, not 0, even for an item compared with itself, and a null second item
    // gives -1 although the first holds 9 points.
    EXPECT_EQ(ScoreBoardDataContainer::WinnerSortComparator(&low, &low), -1);
    EXPECT_EQ(ScoreBoardDataContainer::WinnerSortComparator(&high, nullptr), -1);
}

TEST(ScoreBoardDataContainer, TextFormsAndRankingLogLines) {
    EXPECT_EQ((UserPointsItem{B::RightSeatIndex, 17}).ToString(),
              "UserPointsItem{seatIndex=RightSeatIndex, points=17}");
    EXPECT_EQ((WinnerDataModel{B::BottomSeatIndex, 0}).ToString(), "{seat=BottomSeatIndex, totalPoints=0}");

    Game::Testing::LogCapture capture;
    ScoreBoardDataContainer sheet;
    sheet.AddScore(ScoreItem(1, 4, 3, 2, 1));
    sheet.GetWinnersBySeatIndex();
    ASSERT_EQ(capture.lines.size(), 3u);
    const std::string stars = "*********************************************\n";
    // The list before the sort runs Bottom, Right, Top, Left with 4, 1, 2 and 3 points; sorting it
    // gives the Right, Top, Left, Bottom of the third line.
    EXPECT_EQ(capture.lines[0].second,
              "[ScoreBoardDataContainer]\ngetWinnersBySeatIndexes: before sort" + stars +
                  "[ Size[4] => elements [ {seat=BottomSeatIndex, totalPoints=4},{seat=RightSeatIndex, "
                  "totalPoints=1},{seat=TopSeatIndex, totalPoints=2},{seat=LeftSeatIndex, totalPoints=3}, ]" +
                  stars);
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(
        capture.lines[1].second.rfind("[ScoreBoardDataContainer]\ngetWinnersBySeatIndexes after sort: ", 0),
        0u);
    EXPECT_NE(capture.lines[2].second.find("RightSeatIndex,TopSeatIndex,LeftSeatIndex,BottomSeatIndex,"),
              std::string::npos);
}

}  // namespace
}  // namespace Playing
