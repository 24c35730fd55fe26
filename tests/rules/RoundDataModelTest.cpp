#include <gtest/gtest.h>

#include "rules/RoundDataModel.h"

namespace Playing {
namespace {

class RoundDataModelTest : public ::testing::Test {
protected:
    void SetUp() override { RoundDataModel::SetInstance(RoundDataModel{}); }
    void TearDown() override { RoundDataModel::SetInstance(RoundDataModel{}); }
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
    model.SetFirstTurn(false);
    model.SetBottomTurn(true);
    model.SetCurrentTurnSeat(SeatIndex::TopSeatIndex);
    model.SetTotalRounds(TotalRounds::FOUR);
    model.ClearDataForNewRound();
    model.SetFirstTurn(false);
    model.ClearDataForNewRound();
    EXPECT_EQ(model.GetCurrentRound(), 3);
    EXPECT_TRUE(model.IsFirstTurn());
    EXPECT_FALSE(model.IsBottomTurn());

    model.SetBottomTurn(true);
    model.ClearDataForNewGame();
    EXPECT_EQ(model.GetCurrentRound(), 1);
    EXPECT_TRUE(model.IsFirstTurn());
    EXPECT_FALSE(model.IsBottomTurn());
    // The game length and the seats survive both.
    EXPECT_EQ(model.GetTotalRounds(), TotalRounds::FOUR);
    EXPECT_EQ(model.GetCurrentTurnSeat(), SeatIndex::TopSeatIndex);
}

TEST_F(RoundDataModelTest, TheSharedRecordOutlivesItsReaders) {
    RoundDataModel::Instance().SetCurrentRound(4);
    EXPECT_EQ(RoundDataModel::Instance().GetCurrentRound(), 4);
    EXPECT_EQ(&RoundDataModel::Instance(), &model);
    EXPECT_EQ(model.ToString(),
              "{\"_currentRound\":4,\"_isFirstTurn\":true,\"_isBottomTurn\":false,\"_totalRounds\":2,"
              "\"_currentTurnSeat\":0,\"_currentDealerSeat\":0}");
}

}  // namespace
}  // namespace Playing
