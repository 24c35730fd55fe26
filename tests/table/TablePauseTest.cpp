// The table stands still while a dialog covers it: the in-game menu (or the
// score board from its button) opened in the middle of a turn holds every
// card, bubble and delay where it is, and when it closes the game goes on with
// the time each had left.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/elements/Element.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

// A moment of the opening round: seconds after the table started, or after
// the player laid the seven of hearts.
struct Moment {
    const char* name;
    bool afterOpeningCard;
    double seconds;
};

// What a player sees of the table: every card's place, size and face, the
// hands, the seat to act and the seats' bubbles.
struct TableView {
    std::vector<std::string> cards;
    std::array<int, 4> handSizes{};
    SeatIndex turn = SeatIndex::BottomSeatIndex;
    std::array<bool, 4> bubbles{};
    bool operator==(const TableView&) const = default;
};

class TablePauseTest : public TableFixture, public ::testing::WithParamInterface<Moment> {
protected:
    static constexpr double COVERED = 20.0;

    // The human opens with the seven of hearts; Left and Top answer on the
    // hearts, Right passes with its bubble, and the human's turn comes again.
    void StartOpeningDeal() {
        TableSetup setup;
        setup.stackedDeal = DealWithBottomHand(
            {"H-7", "S-7", "D-7", "C-7", "H-1", "H-2", "H-3", "S-9", "S-10", "D-11", "D-12", "C-4", "C-5"});
        StartTable(setup);
    }

    TableView View() {
        TableView view;
        for (CardWidget* card : Table()->Deck().Cards()) {
            const platform::Element& element = card->Element();
            view.cards.push_back(card->cardString + " " + std::to_string(element.Position().x) + "," +
                                 std::to_string(element.Position().y) + " " +
                                 std::to_string(element.Scale()) + (card->IsFaceUp() ? " up" : " down"));
        }
        for (const auto& panel : Table()->UserPanels()) {
            const auto seat = static_cast<std::size_t>(panel.seatIndex);
            view.handSizes[seat] = panel.data->TotalCards();
            const platform::Element* bubble = panel.data->Owner().FindDescendant("ChatViewContainer");
            view.bubbles[seat] = bubble != nullptr && bubble->IsActiveSelf();
        }
        view.turn = RoundDataModel::Instance().GetCurrentTurnSeat();
        return view;
    }

    // What covers the table: the menu (back), or the score board from its button.
    enum class Cover { MENU, BOARD };

    // Plays the opening to the moment; with `coverFor` > 0 the table is then
    // covered that long (and nothing on it may change meanwhile). Answers
    // the table's own time from the moment to the human's next turn.
    double TableTimeToNextHumanTurn(const Moment& moment, double coverFor, Cover cover = Cover::MENU) {
        StartOpeningDeal();
        if (moment.afterOpeningCard) {
            EXPECT_TRUE(UntilBottomTurn());
            DoubleTapCard("H-7");
        }
        mHeadless->Advance(moment.seconds);
        const double at = Table()->Clock().Timers().Now();
        if (coverFor > 0.0) {
            if (cover == Cover::MENU) {
                mHeadless->PressBack();
            } else {
                EXPECT_TRUE(mHeadless->Tap("ButtonScoreBoard"));
                mHeadless->RunFrames(2);  // the board comes a frame and no time later
            }
            mHeadless->RunFrames(1);
            EXPECT_TRUE(cover == Cover::MENU ? Menu()->IsOpened() : Board()->IsOpened());
            EXPECT_TRUE(Table()->Clock().IsPaused());
            const TableView before = View();
            mHeadless->Advance(coverFor);
            EXPECT_EQ(View(), before) << "the table moved under its cover";
            mHeadless->PressBack();
            mHeadless->RunFrames(1);
            EXPECT_FALSE(Menu()->IsOpened());
            EXPECT_FALSE(Board()->IsOpened());
            EXPECT_FALSE(Table()->Clock().IsPaused());
        }
        EXPECT_TRUE(mHeadless->AdvanceUntil([] { return RoundDataModel::Instance().IsBottomTurn(); }, 60.0));
        ExpectAllCardsAccounted();
        return Table()->Clock().Timers().Now() - at;
    }
};

TEST_P(TablePauseTest, ADialogHoldsTheTableWhereItIsAndTheGameGoesOnWithTheTimeLeft) {
    const double free = TableTimeToNextHumanTurn(GetParam(), 0.0);
    EXPECT_GT(free, 0.5);
    for (const Cover cover : {Cover::MENU, Cover::BOARD}) {
        SCOPED_TRACE(cover == Cover::MENU ? "the menu" : "the score board");
        const double held = TableTimeToNextHumanTurn(GetParam(), COVERED, cover);
        // On the table's time the turn comes as it would have: the pause is
        // counted in whole fixed steps, and each phase ends on a frame, so a
        // step or so either way, never the time the table was covered.
        EXPECT_NEAR(held, free, 0.03);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OpenedDuring, TablePauseTest,
    ::testing::Values(Moment{"TheFirstDealsDelay", false, 1.0}, Moment{"TheGathering", false, 3.5},
                      Moment{"TheOpeningCardsFlight", true, 0.15}, Moment{"TheHumansLayOut", true, 0.9},
                      Moment{"ARobotsLayOut", true, 2.3}, Moment{"ARobotsCardFlight", true, 3.1},
                      Moment{"ThePassBubble", true, 10.0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Playing::Testing
