#include <gtest/gtest.h>

#include "common/core/AppInstance.h"
#include "rules/RoundDataModel.h"
#include "rules/TableModel.h"
#include "tests/rules/CardTestSupport.h"

namespace Playing {
namespace {

// Each test's own record, as a running app's services install theirs.
class RoundDataModelTest : public ::testing::Test {
protected:
    RoundDataModel record;
    Game::AppInstance<RoundDataModel>::Scope running{record};
    RoundDataModel& model = RoundDataModel::Instance();
};

TEST_F(RoundDataModelTest, AFreshRecord) {
    EXPECT_EQ(model.GetCurrentRound(), 1);
    EXPECT_TRUE(model.IsFirstTurn());
    EXPECT_FALSE(model.IsBottomTurn());
    EXPECT_EQ(model.GetTotalRounds(), TotalRounds::FIVE);
    EXPECT_EQ(model.GetCurrentTurnSeat(), SeatIndex::BottomSeatIndex);
    EXPECT_EQ(model.GetCurrentDealerSeat(), SeatIndex::BottomSeatIndex);
}

TEST_F(RoundDataModelTest, GameLengthFromACount) {
    struct Case {
        int count;
        TotalRounds rounds;
        int value;
    };
    for (const Case c :
         {Case{3, TotalRounds::THREE, 3}, Case{4, TotalRounds::FOUR, 4}, Case{5, TotalRounds::FIVE, 5},
          Case{2, TotalRounds::INFINITE, -1}, Case{6, TotalRounds::INFINITE, -1},
          Case{0, TotalRounds::INFINITE, -1}, Case{-3, TotalRounds::INFINITE, -1}}) {
        model.SetTotalRounds(c.count);
        EXPECT_EQ(model.GetTotalRounds(), c.rounds) << c.count;
        EXPECT_EQ(TotalRoundExtension::GetTotalRound(c.count), c.rounds) << c.count;
        EXPECT_EQ(TotalRoundExtension::GetTotalRoundValue(c.rounds), c.value) << c.count;
    }
    EXPECT_EQ(TotalRoundExtension::GetTotalRoundValue(static_cast<TotalRounds>(8)), -1);
}

TEST_F(RoundDataModelTest, AThreeRoundGameEndsAfterRoundThreeAndAnEndlessOneNever) {
    model.SetTotalRounds(TotalRounds::THREE);
    EXPECT_FALSE(model.IsGameEnd());
    model.ClearDataForNewRound();
    EXPECT_FALSE(model.IsGameEnd());
    model.ClearDataForNewRound();
    EXPECT_TRUE(model.IsGameEnd());

    model.SetTotalRounds(TotalRounds::INFINITE);
    for (int round = 1; round < 200; ++round) {
        model.SetCurrentRound(round);
        EXPECT_FALSE(model.IsGameEnd()) << round;
    }
}

TEST_F(RoundDataModelTest, RoundAndGameTransitions) {
    model.SetTotalRounds(TotalRounds::FOUR);
    model.ClearDataForNewRound();
    model.ClearDataForNewRound();
    EXPECT_EQ(model.GetCurrentRound(), 3);
    model.ClearDataForNewGame();
    EXPECT_EQ(model.GetCurrentRound(), 1);
    EXPECT_EQ(model.GetTotalRounds(), TotalRounds::FOUR);  // the game length survives both
}

// Whose turn it is comes from the model of the table being played: the
// opening is due until the first card, and the human may act only while the
// table has given it an open turn.
TEST_F(RoundDataModelTest, TurnQuestionsAreAnsweredByTheFollowedTable) {
    TableModel table;
    model.Follow(&table);
    EXPECT_TRUE(model.IsFirstTurn());  // dealing
    using Testing::Hand;
    table.Deal({Hand({"H-7", "H-8"}), Hand({"S-2"}), Hand({"D-1"}), Hand({"C-13"})}, false);
    EXPECT_TRUE(model.IsFirstTurn());
    EXPECT_FALSE(model.IsBottomTurn());  // told nothing yet
    table.GiveTurnTo(SeatIndex::BottomSeatIndex);
    EXPECT_FALSE(model.IsBottomTurn());  // told, not yet open
    table.OpenTurn();
    EXPECT_TRUE(model.IsBottomTurn());
    ASSERT_TRUE(table.Lay(SeatIndex::BottomSeatIndex, Card::FromString("H-7")).accepted);
    EXPECT_FALSE(model.IsFirstTurn());
    EXPECT_FALSE(model.IsBottomTurn());                                 // the move closed the turn
    EXPECT_EQ(model.GetCurrentTurnSeat(), SeatIndex::BottomSeatIndex);  // until the next seat is told
    table.GiveTurnTo(SeatIndex::LeftSeatIndex);
    table.OpenTurn();
    EXPECT_EQ(model.GetCurrentTurnSeat(), SeatIndex::LeftSeatIndex);
    EXPECT_FALSE(model.IsBottomTurn());
    table.Clear();
    EXPECT_TRUE(model.IsFirstTurn());  // the next round's opening
    model.Follow(nullptr);
    EXPECT_TRUE(model.IsFirstTurn());
    EXPECT_FALSE(model.IsBottomTurn());
}

TEST_F(RoundDataModelTest, TheSharedRecordIsTheRunningAppsAndNothingIsKeptWithoutOne) {
    RoundDataModel::Instance().SetCurrentRound(4);
    EXPECT_EQ(RoundDataModel::Instance().GetCurrentRound(), 4);
    EXPECT_EQ(&RoundDataModel::Instance(), &record);
    {
        // Another app's record while it runs, then none: nothing carries over.
        RoundDataModel other;
        const Game::AppInstance<RoundDataModel>::Scope second(other);
        EXPECT_EQ(RoundDataModel::Instance().GetCurrentRound(), 1);
    }
    RoundDataModel::Instance().SetCurrentRound(7);
    EXPECT_EQ(RoundDataModel::Instance().GetCurrentRound(), 1);
    EXPECT_EQ(record.GetCurrentRound(), 4);
    EXPECT_EQ(model.ToString(),
              "{\"_currentRound\":4,\"_isFirstTurn\":true,\"_isBottomTurn\":false,\"_totalRounds\":2,"
              "\"_currentTurnSeat\":0,\"_currentDealerSeat\":0}");
}

}  // namespace
}  // namespace Playing
