// A dialog over a table that plays itself: at each moment of a round's end,
// of the next deal and of the player's own turn, the table stands still under
// it, and when it closes the game goes on where it was - the next round is
// dealt and every seat moves in it, with the table's time it had left.
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "presentation/screens/DialogController.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

// What a moment is counted from.
enum class From {
    ROUND_OVER,  // the frame a hand is empty: its last card has just left it
    NEXT_ROUND,  // the frame the board's choice started round 2
};

struct Moment {
    const char* name;
    From from;
    double seconds;
};

// How the table is covered at the moment.
enum class Cover {
    MENU,       // back opens the menu, back closes it a while later
    ONE_FRAME,  // a dialog opened and closed between two frames
};

class AutoplayPauseTest : public TableFixture {
protected:
    static constexpr double MENU_OPEN_FOR = 3.0;

    void StartSelfPlayingTable() {
        TableSetup setup;
        setup.autoplay = true;
        StartTable(setup);
    }

    void CoverTheTable(Cover cover) {
        Game::Screen::ScreenController& screens = mServices->Screens();
        if (cover == Cover::ONE_FRAME) {
            screens.OpenDialog(mServices->Dialogs().Find<Game::Dialog::IPlayingMenu>().entry);
            screens.CloseScreen();
            return;
        }
        mHeadless->PressBack();
        ASSERT_TRUE(Menu()->IsOpened());
        ASSERT_TRUE(Table()->Clock().IsPaused());
        mHeadless->Advance(MENU_OPEN_FOR);
        mHeadless->PressBack();
        ASSERT_FALSE(Menu()->IsOpened());
    }

    // Every seat has moved in the current round: laid a card, or passed
    // (its mark stays until its next turn).
    bool UntilEverySeatMoved(double maxSeconds) {
        std::set<SeatIndex> moved;
        return mHeadless->AdvanceUntil(
            [&] {
                if (!Table()->Model().IsPlaying()) {
                    return false;
                }
                for (const auto& panel : Table()->UserPanels()) {
                    if (panel.data->TotalCards() < 13 || panel.data->HasPassedMark()) {
                        moved.insert(panel.seatIndex);
                    }
                }
                return moved.size() == 4;
            },
            maxSeconds);
    }

    // Plays to the moment, covers the table there (unless `cover` is none),
    // and answers the table's own time from the moment until every seat has
    // moved in round 2.
    double TableTimeToTheNextRoundsMoves(const Moment& moment, std::optional<Cover> cover) {
        StartSelfPlayingTable();
        EXPECT_TRUE(UntilRoundOver());
        if (moment.from == From::NEXT_ROUND) {
            EXPECT_TRUE(mHeadless->AdvanceUntil(
                [] { return RoundDataModel::Instance().GetCurrentRound() == 2; }, 30.0));
        }
        mHeadless->Advance(moment.seconds);
        const double at = Table()->Clock().Timers().Now();
        if (cover) {
            CoverTheTable(*cover);
            EXPECT_FALSE(Table()->Clock().IsPaused());
        }
        EXPECT_TRUE(
            mHeadless->AdvanceUntil([] { return RoundDataModel::Instance().GetCurrentRound() == 2; }, 30.0));
        EXPECT_TRUE(UntilEverySeatMoved(60.0)) << "the table stopped";
        ExpectAllCardsAccounted();
        return Table()->Clock().Timers().Now() - at;
    }
};

class RoundEndPauseTest : public AutoplayPauseTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(RoundEndPauseTest, ADialogAtARoundsEndOrDealHoldsTheTableAndTheNextRoundIsPlayed) {
    const double free = TableTimeToTheNextRoundsMoves(GetParam(), std::nullopt);
    for (const Cover cover : {Cover::MENU, Cover::ONE_FRAME}) {
        SCOPED_TRACE(cover == Cover::MENU ? "the menu" : "a dialog for no frame");
        const double held = TableTimeToTheNextRoundsMoves(GetParam(), cover);
        // Each phase ends on a frame, and each run starts at another point of
        // the frames' and the fixed steps' grids: a few frames either way,
        // never the time the menu was open.
        EXPECT_NEAR(held, free, 0.05);
    }
}

// From the round's end: the last card 0.3 s in flight, the emptied hand laid
// out, each robot's hand revealed (n x 0.1 s + 0.1 s), then 1 s to the board;
// from the choice: 2 s to the deal (its call waits a frame first), 1 s of
// gathering, four hands laid out in 1.4 s each, then the first turn.
INSTANTIATE_TEST_SUITE_P(OpenedDuring, RoundEndPauseTest,
                         ::testing::Values(Moment{"TheLastCardsFlight", From::ROUND_OVER, 0.1},
                                           Moment{"TheRevealOfTheHands", From::ROUND_OVER, 0.5},
                                           Moment{"TheDelayBeforeTheBoard", From::ROUND_OVER, 1.5},
                                           Moment{"TheFrameOfTheChoice", From::NEXT_ROUND, 0.0},
                                           Moment{"TheDelayBeforeTheDeal", From::NEXT_ROUND, 1.0},
                                           Moment{"TheFrameBeforeTheDeal", From::NEXT_ROUND, 2.0},
                                           Moment{"TheGathering", From::NEXT_ROUND, 2.5},
                                           Moment{"TheDealsLayOut", From::NEXT_ROUND, 5.0},
                                           Moment{"TheFirstTurn", From::NEXT_ROUND, 8.7}),
                         [](const auto& param) { return std::string(param.param.name); });

// The player's own turn, played by the autoplayer: a moment's thought (0.3 s),
// then two taps 0.1 s apart. The menu opened meanwhile holds the move, which
// comes once it is closed; a double tap the menu cut in two is made again.
TEST_F(AutoplayPauseTest, TheMenuDuringThePlayersTurnHoldsTheMoveThatComesOnceItIsClosed) {
    const struct {
        const char* name;
        double seconds;  // after the turn opened
    } moments[] = {{"as the turn opens", 0.0}, {"in the thought", 0.2}, {"between the two taps", 0.35}};
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        StartSelfPlayingTable();
        ASSERT_TRUE(UntilBottomTurn());
        mHeadless->RunFrames(static_cast<int>(moment.seconds * 60.0));
        ASSERT_TRUE(RoundDataModel::Instance().IsBottomTurn());
        const std::size_t handBefore = Table()->Model().HandOf(SeatIndex::BottomSeatIndex).size();
        CoverTheTable(Cover::MENU);
        EXPECT_TRUE(RoundDataModel::Instance().IsBottomTurn()) << "the player moved under the menu";
        EXPECT_EQ(Table()->Model().HandOf(SeatIndex::BottomSeatIndex).size(), handBefore);
        EXPECT_TRUE(mHeadless->AdvanceUntil([] { return !RoundDataModel::Instance().IsBottomTurn(); }, 5.0))
            << "the player's turn waits for ever";
        EXPECT_EQ(Table()->Model().HandOf(SeatIndex::BottomSeatIndex).size(), handBefore - 1);
    }
}

}  // namespace
}  // namespace Playing::Testing
