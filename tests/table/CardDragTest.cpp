// Laying a card by dragging it onto the piles, and the drags that lay nothing.
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/LogRecorder.h"
#include "presentation/CardDragHandler.h"
#include "presentation/PlayingSnackbarNotificationHandler.h"
#include "rules/RoundDataModel.h"
#include "table/AutoPlayer.h"
#include "table/CenterSingleBunchCardsController.h"
#include "table/TableClock.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

// The player holds the seven of hearts and opens the round.
const std::vector<std::string> OPENING_HAND = {"H-7", "S-7",  "D-7",  "C-7",  "H-1", "H-2", "H-3",
                                               "S-9", "S-10", "D-11", "D-12", "C-4", "C-5"};

float Distance(Game::Vector2 a, Game::Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class CardDragTest : public TableFixture {
protected:
    bool StartAtTheOpening(const std::string& recordFile = {}) {
        TableSetup setup;
        setup.stackedDeal = DealWithBottomHand(OPENING_HAND);
        setup.recordFile = recordFile;
        StartTable(setup);
        return UntilBottomTurn();
    }
    platform::Element& Card(const std::string& name) { return *mHeadless->Find(name); }
    // A point over the piles away from the heart pile, so a flight from it is seen to start there.
    Game::Vector2 OverThePiles() {
        return mHeadless->Find("CenterBaseCardPosition")->WorldPosition() + Game::Vector2{150.0f, 60.0f};
    }
    // Presses the card where a finger would and moves it to `to` in a few steps, still held.
    void DragHeld(const std::string& name, Game::Vector2 to) {
        const Game::Vector2 from = AutoPlayer::TouchPointOfCard(Card(name));
        mHeadless->PressAt(from);
        constexpr int STEPS = 6;
        for (int i = 1; i <= STEPS; ++i) {
            const float t = static_cast<float>(i) / STEPS;
            mHeadless->MoveTo(from + (to - from) * t);
        }
    }
    void DragCardTo(const std::string& name, Game::Vector2 to) {
        DragHeld(name, to);
        mHeadless->Release();
    }
    std::string SnackbarText() {
        return Table()->Snackbar()->IsShown() ? Table()->Snackbar()->Message() : "";
    }
    bool UntilLeftActs() {
        return mHeadless->AdvanceUntil(
            [] { return RoundDataModel::Instance().GetCurrentTurnSeat() == SeatIndex::LeftSeatIndex; }, 5.0);
    }

    // What laying the seven of hearts by `lay` leaves: the hand history and
    // the table's log lines from the lay on (the pointer's own lines aside).
    struct Laid {
        std::string history;
        std::vector<std::string> log;
    };
    Laid LayTheSevenBy(const std::function<void()>& lay, const std::string& file) {
        EXPECT_TRUE(StartAtTheOpening(file));
        platform::LogRecorder recorder;
        lay();
        EXPECT_TRUE(UntilLeftActs());
        Laid laid;
        bool from = false;
        for (const auto& line : recorder.Lines()) {
            from = from || line.text.find("UserThrowCard") != std::string::npos;
            const bool pointer = line.text.find("indexInBottomCards") != std::string::npos;
            if (from && !pointer) {
                laid.log.push_back(line.text);
            }
        }
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        laid.history = text.str();
        return laid;
    }
};

TEST_F(CardDragTest, ACardDraggedOntoThePilesLaysAsADoubleTapLaysIt) {
    const Laid tapped =
        LayTheSevenBy([this] { DoubleTapCard("H-7"); }, mHeadless->DataFolder() + "/tapped.jsonl");
    Game::Vector2 dropped;  // set as the drag happens
    const Laid dragged = LayTheSevenBy(
        [this, &dropped] {
            dropped = OverThePiles();
            const Game::Vector2 start = Card("H-7").WorldPosition();
            const Game::Vector2 from = AutoPlayer::TouchPointOfCard(Card("H-7"));
            DragHeld("H-7", dropped);
            // While held the card keeps its place under the finger, drawn above every other card.
            EXPECT_LT(Distance(Card("H-7").WorldPosition(), start + (dropped - from)), 0.5f);
            for (CardWidget* other : Panel(SeatIndex::BottomSeatIndex)->Cards()) {
                if (other->cardString != "H-7") {
                    EXPECT_TRUE(DrawnAbove(Card("H-7"), other->Element())) << other->cardString;
                }
            }
            const Game::Vector2 letGo = Card("H-7").Position();
            mHeadless->Release();
            // It flies to its pile from where it was let go.
            const Game::Vector2 pile = Table()->PileFor(CardSuit::HEART)->BaseCardPosition();
            const Game::Vector2 now = Card("H-7").Position();
            EXPECT_LT(Distance(now, letGo), Distance(now, pile));
        },
        mHeadless->DataFolder() + "/dragged.jsonl");
    EXPECT_FALSE(dragged.history.empty());
    EXPECT_NE(dragged.history.find("\"H-7\""), std::string::npos);
    EXPECT_EQ(dragged.history, tapped.history);
    EXPECT_FALSE(dragged.log.empty());
    EXPECT_EQ(dragged.log, tapped.log);
    platform::Element& seven = Card("H-7");
    EXPECT_NEAR(seven.GetRotation().z, 55.0f, 0.01f);
    EXPECT_NEAR(seven.Scale(), 0.85f, 0.001f);
    ExpectAllCardsAccounted();
}

TEST_F(CardDragTest, ADragThatLaysNothingSendsTheCardBackToItsPlace) {
    struct Case {
        const char* name;
        const char* card;
        std::function<Game::Vector2()> to;
        std::function<void()> letGo;
        const char* snackbar;
    };
    const auto release = [this] { mHeadless->Release(); };
    const auto overPiles = [this] { return OverThePiles(); };
    const std::vector<Case> cases = {
        // Let go over the hand, far from the piles: nothing is said.
        {"elsewhere", "H-7",
         [this] {
             return AutoPlayer::TouchPointOfCard(Card("H-7")) + Game::Vector2{300.0f, 40.0f};
         },
         release, ""},
        // A card the piles do not take, let go over them: refused as a double tap is.
        {"unplayable", "S-7", overPiles, release, "You must have to throw card Heart of 7."},
        {"Escape", "H-7", overPiles,
         [this] {
             mHeadless->PressBack();
             mHeadless->Release();
         },
         ""},
        // Something comes over the table while the card is held (a full-screen advertisement):
        // it goes back at once, and the release over the piles lays nothing.
        {"covered", "H-7", overPiles,
         [this] {
             Table()->Clock().SetCovered(TableClock::Cover::ADVERTISEMENT, true);
             mHeadless->Advance(0.3);
             EXPECT_FALSE(Card("H-7").GetComponent<CardDragHandler>()->IsDragging());
             mHeadless->Release();
             Table()->Clock().SetCovered(TableClock::Cover::ADVERTISEMENT, false);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartAtTheOpening());
        mHeadless->Advance(0.5);  // the hint lift settled
        platform::Element& card = Card(c.card);
        const Game::Vector2 home = card.Position();
        const int sibling = card.SiblingIndex();
        DragHeld(c.card, c.to());
        EXPECT_GT(Distance(card.Position(), home), 100.0f);
        c.letGo();
        mHeadless->Advance(0.5);
        EXPECT_LT(Distance(card.Position(), home), 0.01f);
        EXPECT_NEAR(card.Scale(), 1.0f, 0.001f);
        EXPECT_EQ(card.SiblingIndex(), sibling);
        EXPECT_EQ(Panel(SeatIndex::BottomSeatIndex)->TotalCards(), 13);
        EXPECT_TRUE(RoundDataModel::Instance().IsBottomTurn());
        EXPECT_EQ(SnackbarText(), c.snackbar);
        EXPECT_EQ(Menu() != nullptr && Menu()->IsOpened(), false);
        ExpectAllCardsAccounted();
    }
}

TEST_F(CardDragTest, OutOfTurnACardDoesNotMoveAndATinyMovementIsStillATap) {
    TableSetup setup;
    setup.stackedDeal = DealWithBottomHand(OPENING_HAND);
    StartTable(setup);
    ASSERT_TRUE(mHeadless->AdvanceUntil(
        [this] { return Panel(SeatIndex::BottomSeatIndex)->TotalCards() == 13; }, 10.0));
    mHeadless->Advance(0.3);
    ASSERT_FALSE(RoundDataModel::Instance().IsBottomTurn());
    platform::Element& seven = Card("H-7");
    const Game::Vector2 before = seven.Position();
    DragHeld("H-7", OverThePiles());
    EXPECT_LT(Distance(seven.Position(), before), 0.01f);
    mHeadless->Release();

    ASSERT_TRUE(UntilBottomTurn());
    // Two taps, each wandering a few units on the way: a double tap, and the seven is laid.
    for (int tap = 0; tap < 2; ++tap) {
        const Game::Vector2 at = AutoPlayer::TouchPointOfCard(seven);
        mHeadless->PressAt(at);
        mHeadless->MoveTo(at + Game::Vector2{6.0f, 4.0f});
        mHeadless->Release();
    }
    EXPECT_FALSE(RoundDataModel::Instance().IsBottomTurn());
    EXPECT_EQ(Panel(SeatIndex::BottomSeatIndex)->TotalCards(), 12);
}

// Whatever takes the hand over while a card is held (here a new window size
// lays the hand out again), the card ends in the hand's row, not where it was held.
TEST_F(CardDragTest, ACardHeldWhileTheWindowChangesSizeEndsInTheHand) {
    ASSERT_TRUE(StartAtTheOpening());
    mHeadless->Advance(0.5);
    DragHeld("S-7", OverThePiles());
    mHeadless->Resize({1600, 1000});
    mHeadless->Release();
    mHeadless->Advance(3.0);
    // S-7 and S-9 are both unplayable: the same row of the hand.
    EXPECT_NEAR(Card("S-7").Position().y, Card("S-9").Position().y, 0.01f);
    EXPECT_FALSE(Card("S-7").GetComponent<CardDragHandler>()->IsDragging());
    EXPECT_EQ(Panel(SeatIndex::BottomSeatIndex)->TotalCards(), 13);
    ExpectAllCardsAccounted();
}

}  // namespace
}  // namespace Playing::Testing
