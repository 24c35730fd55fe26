/*
 * Plays a three-round game without a human and checks that its end is reported once, shown on the
 * score board with three rows and counted in the stored statistics.
 */
#include <gtest/gtest.h>

#include "rules/RoundDataModel.h"
#include "settings/LocalDataPreferenceManager.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

using Prefs = Game::LocalDataPreferenceManager;

class WholeGameTest : public TableFixture {};

TEST_F(WholeGameTest, AutoplayedThreeRoundGameEndsAndCountsStatistics) {
    TableSetup setup;
    setup.autoplay = true;
    setup.rounds = 3;
    StartTable(setup);
    // Stays 0 until the callback delivers a positive count, which is what ends the wait below.
    int finished = 0;
    mServices->Table().onGameFinished = [&finished](int count) { finished = count; };
    ASSERT_TRUE(mHeadless->AdvanceUntil([&] { return finished > 0; }, 600.0));
    EXPECT_EQ(mManager->gamesReported.size(), 1u);
    EXPECT_EQ(mManager->gamesReported[0].second, 3);
    ASSERT_TRUE(UntilScoreBoardOpen());
    EXPECT_TRUE(Board()->lastGameEnd);
    EXPECT_EQ(Board()->lastRows, 3u);
    EXPECT_EQ(Prefs::GetInt(Prefs::KeyGamesPlayed, 0), 1);
}

}  // namespace
}  // namespace Playing::Testing
