// The game in progress is kept in the data folder after every action, and a
// saved game goes on at a new table exactly where it stood.
#include <gtest/gtest.h>

#include "platform/files/FileUtil.h"
#include "presentation/GameSaveStore.h"
#include "rules/RoundDataModel.h"
#include "settings/LocalDataPreferenceManager.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

using Prefs = Game::LocalDataPreferenceManager;

class SaveGameTest : public TableFixture {
protected:
    // The store belongs to the services, not to a table, so it can still be asked after the game
    // at the table is closed.
    GameSaveStore& Store() { return mServices->SavedGames(); }
    std::optional<SavedGame> Saved() { return Store().Load(); }

    // Makes exactly one move for the player, a pass when no card can be played and otherwise the
    // first playable card. It must be the bottom seat's turn when this is called.
    void PlayerMoves() {
        const CardSet playable = Table()->Model().PlayableOf(SeatIndex::BottomSeatIndex);
        if (playable.Empty()) {
            Table()->DoOnButtonPassClicked();
        } else {
            DoubleTapCard(playable.First().ToString());
        }
    }

    // The table as saved and as the model has it now, the hands as sets (the
    // player's turn sorts the player's hand after the last save).
    void ExpectSavedAsTheTableIs() {
        // Loaded once, so all comparisons below look at the same save. A failed ASSERT leaves only
        // this helper, and the calling test runs on.
        const std::optional<SavedGame> saved = Saved();
        ASSERT_TRUE(saved.has_value());
        ASSERT_TRUE(saved->table.has_value());
        const TableModelState now = Table()->Model().State();
        for (std::size_t seat = 0; seat < 4; ++seat) {
            EXPECT_EQ(CardSet::Of(saved->table->hands[seat]), CardSet::Of(now.hands[seat])) << seat;
        }
        EXPECT_EQ(saved->table->piles, now.piles);
        EXPECT_EQ(saved->table->seatToAct, now.seatToAct);
        EXPECT_EQ(saved->table->moves, now.moves);
        EXPECT_EQ(saved->table->lacks, now.lacks);
        EXPECT_EQ(saved->round, RoundDataModel::Instance().GetCurrentRound());
        EXPECT_EQ(saved->totalRounds, RoundDataModel::Instance().GetTotalRounds());
        EXPECT_EQ(saved->robotLevel, Table()->RobotsLevel());
    }
};

TEST_F(SaveGameTest, EveryMoveIsSavedAndALeftGameIsForgotten) {
    TableSetup setup;
    // The pass is left to PlayerMoves, so that the player's turn waits for the test and the move
    // can be counted.
    setup.autoPass = false;
    setup.rounds = 4;
    StartTable(setup);
    EXPECT_FALSE(Saved().has_value()) << "nothing before the deal";
    ASSERT_TRUE(UntilBottomTurn());
    ExpectSavedAsTheTableIs();
    const int movesBefore = Saved()->table->moves;
    PlayerMoves();
    // A single frame is enough for the save and leaves the robots no time to move. With 7 moves
    // before, the save must hold 8, and a robot's move would make it 9.
    mHeadless->RunFrames(1);
    ASSERT_TRUE(Saved().has_value());
    EXPECT_EQ(Saved()->table->moves, movesBefore + 1) << "saved as the player moved";
    ASSERT_TRUE(UntilBottomTurn());
    ExpectSavedAsTheTableIs();

    Table()->Rounds().ClosePlaying();
    EXPECT_FALSE(platform::FileUtil::Exists(Store().FilePath()));
}

TEST_F(SaveGameTest, AScoredRoundIsSavedBetweenRoundsAndAFinishedGameIsForgotten) {
    TableSetup setup;
    setup.autoplay = true;
    // Needed because an autoplayed game leaves no file otherwise, as the next test shows.
    setup.saveAutoplay = true;
    setup.rounds = 3;
    StartTable(setup);
    ASSERT_TRUE(UntilScoreBoardOpen());
    std::optional<SavedGame> saved = Saved();
    ASSERT_TRUE(saved.has_value());
    // With the round scored there are no hands or piles to keep: the save holds the round's number
    // and one row of scores for each round played, here one.
    EXPECT_FALSE(saved->table.has_value()) << "between rounds";
    EXPECT_EQ(saved->round, 1);
    ASSERT_EQ(saved->scores.size(), 1u);
    // After a single round the totals on the board equal that round's row, so the two can be
    // compared directly.
    EXPECT_EQ(saved->scores[0], Board()->lastTotals);
    ASSERT_TRUE(mHeadless->AdvanceUntil([this] { return mServices->GamesFinished() == 1; }, 900.0));
    EXPECT_FALSE(platform::FileUtil::Exists(Store().FilePath()));
}

TEST_F(SaveGameTest, TheAutoplayersGameIsNotSavedUnlessAsked) {
    TableSetup setup;
    setup.autoplay = true;
    StartTable(setup);
    // Eight moves give ample occasion for a save, since the first test finds one after a single
    // move.
    ASSERT_TRUE(mHeadless->AdvanceUntil([this] { return Table()->Model().Moves() >= 8; }, 120.0));
    EXPECT_FALSE(platform::FileUtil::Exists(Store().FilePath()));
}

TEST_F(SaveGameTest, ASavedRoundGoesOnWhereItStoodCountedAsNoNewGame) {
    TableSetup first;
    first.autoPass = false;
    first.rounds = 4;
    first.robotLevel = RobotLevel::EASY;
    StartTable(first);
    ASSERT_TRUE(UntilBottomTurn());
    PlayerMoves();
    ASSERT_TRUE(UntilBottomTurn());
    PlayerMoves();
    mHeadless->RunFrames(1);
    std::optional<SavedGame> saved = Saved();
    ASSERT_TRUE(saved.has_value() && saved->table.has_value());
    // The loaded copy is changed, not the file. Round 2 goes with one row of scores, the row of
    // the round before it.
    saved->round = 2;  // as if a round had been scored before
    saved->scores = {{10, 20, 30, 0}};
    // Read after the first table has started, so only a count added by the second table could make
    // a difference below.
    const int played = Prefs::GetInt(Prefs::KeyGamesPlayed, 0);

    TableSetup next;
    next.autoPass = false;
    // Differs from the saved 4 on purpose: a table that took its length from the setup would show
    // 5 and fail.
    next.rounds = 5;  // the saved game's own length wins
    next.resume = saved;
    StartTable(next);
    // Stops as soon as play is on, before a further move can change the state that is compared as
    // a whole.
    ASSERT_TRUE(mHeadless->AdvanceUntil([this] { return Table()->Model().IsPlaying(); }, 10.0));
    TableModelState expected = *saved->table;
    expected.turnSeat = expected.seatToAct;  // the seat to act is told its turn at once
    EXPECT_EQ(Table()->Model().State(), expected);
    EXPECT_EQ(RoundDataModel::Instance().GetCurrentRound(), 2);
    EXPECT_EQ(RoundDataModel::Instance().GetTotalRounds(), TotalRounds::FOUR);
    EXPECT_EQ(Table()->RobotsLevel(), RobotLevel::EASY);
    EXPECT_EQ(Table()->Rounds().ScoreRows(), saved->scores);
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesPlayed, 0), played) << "the same game, not a new one";
    ExpectAllCardsAccounted();
    for (SeatIndex seat : ALL_SEATS) {
        // The resumed hands must lie ready on the table, each card active, with only the player's
        // own cards face up.
        for (CardWidget* card : Panel(seat)->Cards()) {
            EXPECT_EQ(card->IsFaceUp(), seat == SeatIndex::BottomSeatIndex) << card->cardString;
            EXPECT_TRUE(card->Element().IsActiveSelf()) << card->cardString;
        }
    }
    // The seat to act is told its turn and the round goes on.
    ASSERT_TRUE(UntilBottomTurn());
    // Robots may have moved before the player's turn came, so the count can have grown. The player
    // has not, so that hand, seat 0 in the save, must be unchanged.
    EXPECT_GE(Table()->Model().Moves(), saved->table->moves);
    EXPECT_EQ(CardSet::Of(Table()->Model().HandOf(SeatIndex::BottomSeatIndex)),
              CardSet::Of(saved->table->hands[0]));
}

}  // namespace
}  // namespace Playing::Testing
