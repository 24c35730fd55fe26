// What each seat did last stays in view until its next turn: the card it
// laid is outlined on its pile, a pass leaves a mark on its panel, and the
// "PASS" bubble is drawn above the cards for its whole stay.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/elements/Element.h"
#include "platform/widgets/Text.h"
#include "rules/RoundDataModel.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

class LastActionTest : public TableFixture {
protected:
    // The human opens with the seven of hearts; Left can only lay H-6, Top
    // H-8, and Right has nothing and passes.
    void StartOpeningDeal() {
        TableSetup setup;
        setup.stackedDeal = DealWithBottomHand(
            {"H-7", "S-7", "D-7", "C-7", "H-1", "H-2", "H-3", "S-9", "S-10", "D-11", "D-12", "C-4", "C-5"});
        StartTable(setup);
    }
    CardWidget* Widget(const char* name) {
        platform::Element* element = mHeadless->Find(name);
        return element ? element->GetComponent<CardWidget>() : nullptr;
    }
    bool Shown(const char* path) {
        platform::Element* element = mHeadless->Find(path);
        return element != nullptr && element->IsActiveInHierarchy();
    }
    std::string StripText() {
        return mHeadless->Find("PlayingScene/LastActionStrip/Text")
            ->GetComponent<platform::Text>()
            ->PlainText();
    }
    std::string GameTotalText(SeatIndex seat) {
        return Panel(seat)->Owner().FindDescendant("tvGameTotal")->GetComponent<platform::Text>()->GetText();
    }
    void ExpectLastPlay(SeatIndex seat, const char* card) {
        UserPanelController* panel = Panel(seat);
        ASSERT_NE(panel->LastPlayed(), nullptr) << SeatIndexExtension::GetName(seat);
        EXPECT_EQ(panel->LastPlayed()->cardString, card);
        EXPECT_TRUE(panel->LastPlayed()->HasLastPlayMark());
        EXPECT_FALSE(panel->HasPassedMark());
    }
};

TEST_F(LastActionTest, EachSeatShowsItsLastCardOrPassUntilItsNextTurn) {
    StartOpeningDeal();
    ASSERT_TRUE(UntilBottomTurn());
    for (SeatIndex seat : ALL_SEATS) {
        EXPECT_EQ(Panel(seat)->LastPlayed(), nullptr);
        EXPECT_FALSE(Panel(seat)->HasPassedMark());
    }
    DoubleTapCard("H-7");
    ExpectLastPlay(SeatIndex::BottomSeatIndex, "H-7");

    UserPanelController* right = Panel(SeatIndex::RightSeatIndex);
    ASSERT_TRUE(mHeadless->AdvanceUntil([right] { return right->HasPassedMark(); }, 10.0));
    EXPECT_EQ(right->LastPlayed(), nullptr);
    ExpectLastPlay(SeatIndex::LeftSeatIndex, "H-6");
    ExpectLastPlay(SeatIndex::TopSeatIndex, "H-8");
    ExpectLastPlay(SeatIndex::BottomSeatIndex, "H-7");

    // The bubble is drawn above every card and stays its 2 s.
    platform::Element* bubble = mHeadless->Find("PlayingScene/RightUserPanel/ChatViewContainer");
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->IsActiveInHierarchy());
    for (const char* card : {"H-6", "H-7", "H-8", "C-13", "S-1"}) {
        EXPECT_TRUE(DrawnAbove(*bubble, Widget(card)->Element())) << card;
    }
    mHeadless->Advance(1.9);
    EXPECT_TRUE(bubble->IsActiveInHierarchy());

    // The human's next turn clears only the human's own mark.
    ASSERT_TRUE(UntilBottomTurn(3.0));
    EXPECT_FALSE(bubble->IsActiveInHierarchy());
    EXPECT_EQ(Panel(SeatIndex::BottomSeatIndex)->LastPlayed(), nullptr);
    EXPECT_FALSE(Widget("H-7")->HasLastPlayMark());
    EXPECT_TRUE(right->HasPassedMark());
    ExpectLastPlay(SeatIndex::LeftSeatIndex, "H-6");
    ExpectLastPlay(SeatIndex::TopSeatIndex, "H-8");
    ExpectAllCardsAccounted();
}

// The strip says each seat's last action in words, oldest first, two to a line.
TEST_F(LastActionTest, TheStripTellsEachSeatsLastActionInWords) {
    StartOpeningDeal();
    ASSERT_TRUE(UntilBottomTurn());
    EXPECT_FALSE(Shown("PlayingScene/LastActionStrip")) << "nobody has acted yet";
    DoubleTapCard("H-7");
    EXPECT_EQ(StripText(), "You laid 7\u2665");
    UserPanelController* right = Panel(SeatIndex::RightSeatIndex);
    ASSERT_TRUE(mHeadless->AdvanceUntil([right] { return right->HasPassedMark(); }, 10.0));
    EXPECT_TRUE(Shown("PlayingScene/LastActionStrip"));
    EXPECT_EQ(StripText(), "You laid 7\u2665     Left laid 6\u2665\nTop laid 8\u2665     Right passed");
    // The player's next card replaces the player's entry, which becomes the newest.
    ASSERT_TRUE(UntilBottomTurn(10.0));
    DoubleTapCard("S-7");
    EXPECT_EQ(StripText(), "Left laid 6\u2665     Top laid 8\u2665\nRight passed     You laid 7\u2660");
}

// Each seat's panel keeps its running game total beside its card count; the
// strip starts again with each round.
TEST_F(LastActionTest, EachPanelShowsItsGameTotalAndTheStripEmptiesForTheNextRound) {
    TableSetup setup;
    setup.autoplay = true;
    setup.speed = "f";
    StartTable(setup);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(mHeadless->AdvanceUntil([&] { return Board()->fills == round; }, 600.0));
        for (SeatIndex seat : ALL_SEATS) {
            EXPECT_EQ(GameTotalText(seat),
                      std::to_string(Board()->lastTotals[static_cast<std::size_t>(seat)]))
                << SeatIndexExtension::GetName(seat);
        }
        EXPECT_TRUE(Shown("PlayingScene/LastActionStrip")) << "the round's last actions stay until the next";
        ASSERT_TRUE(mHeadless->AdvanceUntil(
            [&] { return RoundDataModel::Instance().GetCurrentRound() == round + 1; }, 60.0));
        EXPECT_FALSE(Shown("PlayingScene/LastActionStrip"));
    }
}

TEST_F(LastActionTest, EveryRobotShowsOneMarkAtEachHumanTurnOfAWholeRound) {
    TableSetup setup;
    setup.autoplay = true;
    setup.seed = 11;
    StartTable(setup);
    int turnsSeen = 0;
    while (mHeadless->Time() < 600.0) {
        if (!UntilBottomTurn(60.0) || RoundDataModel::Instance().GetCurrentRound() != 1) {
            break;
        }
        if (!RoundDataModel::Instance().IsFirstTurn() && turnsSeen++ > 0) {
            for (SeatIndex seat :
                 {SeatIndex::LeftSeatIndex, SeatIndex::TopSeatIndex, SeatIndex::RightSeatIndex}) {
                UserPanelController* panel = Panel(seat);
                // Exactly one of the two marks, and a marked card lies on its pile.
                EXPECT_NE(panel->LastPlayed() != nullptr, panel->HasPassedMark())
                    << SeatIndexExtension::GetName(seat);
                if (CardWidget* card = panel->LastPlayed()) {
                    EXPECT_TRUE(card->HasLastPlayMark());
                    const std::vector<CardWidget*> hand = panel->Cards();
                    EXPECT_EQ(std::count(hand.begin(), hand.end(), card), 0);
                }
            }
        }
        // Let the autoplayer act before looking again.
        mHeadless->AdvanceUntil([] { return !RoundDataModel::Instance().IsBottomTurn(); }, 5.0);
    }
    EXPECT_GT(turnsSeen, 3);
}

TEST_F(LastActionTest, AtARoundsEndTheRobotsCardsLieFaceUpInsideTheTable) {
    TableSetup setup;
    setup.autoplay = true;
    setup.seed = 5;
    StartTable(setup);
    ASSERT_TRUE(UntilScoreBoardOpen());
    const float halfWidth = mHeadless->GetStage().CanvasSize().x / 2.0f;
    int shown = 0;
    for (SeatIndex seat : {SeatIndex::LeftSeatIndex, SeatIndex::TopSeatIndex, SeatIndex::RightSeatIndex}) {
        for (CardWidget* card : Panel(seat)->Cards()) {
            ++shown;
            EXPECT_TRUE(card->IsFaceUp()) << card->cardString;
            EXPECT_NEAR(card->Element().Scale(), UserPanelController::REVEAL_SCALE, 0.001f);
            const float half = CardWidget::CardWidth * UserPanelController::REVEAL_SCALE / 2.0f;
            EXPECT_LE(std::abs(card->Element().Position().x) + half, halfWidth) << card->cardString;
        }
    }
    EXPECT_GT(shown, 0);
}

}  // namespace
}  // namespace Playing::Testing
