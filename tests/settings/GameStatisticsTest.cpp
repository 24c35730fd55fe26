// The record beyond the three counters: what each game's start, end and
// leaving does to it, read back as the statistics dialog reads it.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessApp.h"
#include "settings/GameStatisticsManager.h"
#include "settings/LocalDataPreferenceManager.h"

namespace Game {
namespace {

using Stats = GameStatisticsManager;

// The statistics are static and work on whichever store is set, so each test points them at its
// own app's preferences. The destructor clears the pointer before the app member is destroyed, so
// it never dangles between tests.
class GameStatisticsTest : public ::testing::Test {
protected:
    GameStatisticsTest() { LocalDataPreferenceManager::SetStore(&app.App().Preferences()); }
    ~GameStatisticsTest() override { LocalDataPreferenceManager::SetStore(nullptr); }

    // One whole game: the mark set by the start must be gone after the finish, or the next start
    // would count this game as left.
    static void Play(int rounds, int total, bool won) {
        Stats::OnGameStarted(rounds);
        EXPECT_TRUE(Stats::IsGameInProgress());
        Stats::OnGameFinished(rounds, total, won);
        EXPECT_FALSE(Stats::IsGameInProgress());
    }
    static GameStatisticsDataModel::Tally OfLength(const GameStatisticsDataModel& record, int rounds) {
        // Lengths 3, 4 and 5 sit at indexes 0, 1 and 2. An endless game (-1) must not be passed,
        // as its index would be far out of range.
        return record.byLength[static_cast<std::size_t>(rounds - 3)];
    }

    platform::HeadlessApp app;
};

TEST_F(GameStatisticsTest, FinishedGamesMakeTheBestAndAverageTotalsTheStreaksAndTheWinsByLength) {
    GameStatisticsDataModel record = Stats::Read();
    EXPECT_EQ(record.gamesFinished, 0);
    EXPECT_FALSE(record.bestTotal.has_value());
    EXPECT_FALSE(record.AverageTotal().has_value()) << "no average of no game";

    Play(5, 40, true);
    Play(3, 55, false);
    record = Stats::Read();
    EXPECT_EQ(record.gamesFinished, 2);
    EXPECT_EQ(record.bestTotal, 40) << "the lowest total is the best";
    // (40 + 55) / 2 = 47.5. The fallback of -1 turns a missing average into a failed comparison.
    EXPECT_FLOAT_EQ(record.AverageTotal().value_or(-1.0f), 47.5f);
    EXPECT_EQ(record.winStreak, 0) << "a loss ends the streak";
    EXPECT_EQ(record.bestWinStreak, 1);

    Play(5, 30, true);
    Play(5, 35, true);
    Play(4, 80, false);
    Play(-1, 200, true);  // endless: a finished game, under no length
    record = Stats::Read();
    EXPECT_EQ(record.gamesFinished, 6);
    EXPECT_EQ(record.totalsSum, 40 + 55 + 30 + 35 + 80 + 200);
    EXPECT_EQ(record.bestTotal, 30);
    // From the first game on, the results are win, loss, win, win, loss, win: the streak reaches 2
    // before the 80, and the endless win starts a new one at 1.
    EXPECT_EQ(record.winStreak, 1);
    EXPECT_EQ(record.bestWinStreak, 2);
    // These add up to five games played although six were finished; the endless one is the
    // difference.
    const struct { int rounds, played, won; } lengths[] = {{3, 1, 0}, {4, 1, 0}, {5, 3, 3}};
    for (const auto& length : lengths) {
        EXPECT_EQ(OfLength(record, length.rounds).played, length.played) << length.rounds;
        EXPECT_EQ(OfLength(record, length.rounds).won, length.won) << length.rounds;
    }
    EXPECT_EQ(record.gamesLeft, 0);
}

TEST_F(GameStatisticsTest, AGameLeftOrStillRunningAtTheNextStartIsCountedApartAndEndsTheStreak) {
    Play(5, 20, true);
    Play(5, 25, true);
    EXPECT_FALSE(Stats::OnGameLeft()) << "no game runs between games";
    EXPECT_EQ(Stats::Read().gamesLeft, 0);

    Stats::OnGameStarted(4);
    EXPECT_TRUE(Stats::OnGameLeft());
    EXPECT_FALSE(Stats::IsGameInProgress());
    EXPECT_FALSE(Stats::OnGameLeft()) << "a game is left once";
    // A game the app closed during is still marked when the next one starts.
    Stats::OnGameStarted(3);
    // The second start finds the first still marked and counts it as left. With the four-round
    // game before it, that makes two.
    Stats::OnGameStarted(3);
    GameStatisticsDataModel record = Stats::Read();
    EXPECT_EQ(record.gamesLeft, 2);
    EXPECT_EQ(record.winStreak, 0);
    EXPECT_EQ(record.bestWinStreak, 2);
    EXPECT_EQ(record.gamesFinished, 2) << "a left game has no total";
    EXPECT_EQ(record.totalsSum, 45);
    EXPECT_EQ(OfLength(record, 4).played, 1);
    // A game counts as played from its start: one of these two was left and the other is still
    // running.
    EXPECT_EQ(OfLength(record, 3).played, 2);
    EXPECT_TRUE(Stats::IsGameInProgress());

    // Called while a game is running, so the reset has to clear the running mark as well as the
    // counters.
    Stats::Reset();
    record = Stats::Read();
    EXPECT_FALSE(Stats::IsGameInProgress());
    EXPECT_EQ(record.gamesLeft, 0);
    EXPECT_EQ(record.gamesFinished, 0);
    EXPECT_EQ(record.totalsSum, 0);
    EXPECT_FALSE(record.bestTotal.has_value());
    EXPECT_EQ(record.bestWinStreak, 0);
    for (const int rounds : Stats::GAME_LENGTHS) {
        EXPECT_EQ(OfLength(record, rounds).played, 0);
        EXPECT_EQ(OfLength(record, rounds).won, 0);
    }
}

}  // namespace
}  // namespace Game
