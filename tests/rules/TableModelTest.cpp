// The table model: who may act, what a lay or a pass does, and the end of a round.
#include <gtest/gtest.h>

#include "rules/TableModel.h"
#include "tests/rules/CardTestSupport.h"

namespace Playing::Testing {
namespace {

constexpr SeatIndex BOTTOM = SeatIndex::BottomSeatIndex;
constexpr SeatIndex LEFT = SeatIndex::LeftSeatIndex;
constexpr SeatIndex TOP = SeatIndex::TopSeatIndex;
constexpr SeatIndex RIGHT = SeatIndex::RightSeatIndex;

Card C(const char* id) {
    return Card::FromString(id);
}

// A small deal: Left holds the seven of hearts.
void DealSmall(TableModel& model, bool lastRound = false) {
    model.Deal({Hand({"H-8", "S-2"}), Hand({"H-7", "C-13"}), Hand({"H-6", "D-1"}), Hand({"S-7"})}, lastRound);
}

TEST(TableModelTest, TheHolderOfTheSevenOfHeartsOpensAndTurnsGoRoundTheTable) {
    TableModel model;
    EXPECT_EQ(model.Phase(), TablePhase::DEALING);
    DealSmall(model);
    EXPECT_EQ(model.Phase(), TablePhase::OPENING);
    EXPECT_EQ(model.SeatToAct(), LEFT);

    const MoveResult opened = model.Lay(LEFT, C("H-7"));
    EXPECT_TRUE(opened.accepted);
    EXPECT_EQ(opened.type, CardType::SEVENTH_CARD);
    EXPECT_EQ(opened.next, TOP);
    EXPECT_EQ(model.Phase(), TablePhase::TURN);
    EXPECT_EQ(model.HandOf(LEFT), Hand({"C-13"}));
    EXPECT_TRUE(model.Table().Find(CardSuit::HEART)->HasSeven());

    const MoveResult lower = model.Lay(TOP, C("H-6"));
    EXPECT_TRUE(lower.accepted);
    EXPECT_EQ(lower.type, CardType::LOWER_CARD);
    EXPECT_EQ(lower.next, RIGHT);
    EXPECT_EQ(model.Pass(RIGHT).refusal, MoveRefusal::HAS_PLAYABLE_CARD);  // the spade seven opens its pile
}

// Each refused move leaves hands, piles and the seat to act as they were.
TEST(TableModelTest, RefusedMovesSayWhyAndChangeNothing) {
    struct Case {
        const char* name;
        SeatIndex seat;
        const char* card;  // null for a pass
        bool afterOpening;
        MoveRefusal why;
    };
    const Case cases[] = {
        {"another seat's turn", BOTTOM, "H-8", false, MoveRefusal::NOT_YOUR_TURN},
        {"a card not held", LEFT, "S-2", false, MoveRefusal::NOT_IN_HAND},
        {"opening with another card", LEFT, "C-13", false, MoveRefusal::OPENING_NEEDS_SEVEN_OF_HEARTS},
        {"passing with the opening card", LEFT, nullptr, false, MoveRefusal::HAS_PLAYABLE_CARD},
        {"a card no pile takes", TOP, "D-1", true, MoveRefusal::NOT_PLAYABLE},
        {"passing with a playable card", TOP, nullptr, true, MoveRefusal::HAS_PLAYABLE_CARD},
    };
    for (const Case& c : cases) {
        TableModel model;
        DealSmall(model);
        if (c.afterOpening) {
            ASSERT_TRUE(model.Lay(LEFT, C("H-7")).accepted);
        }
        const auto hand = model.HandOf(c.seat);
        const SeatIndex toAct = model.SeatToAct();
        const int onTable = model.Table().Find(CardSuit::HEART)->CardCount();
        const MoveResult result = c.card ? model.Lay(c.seat, C(c.card)) : model.Pass(c.seat);
        EXPECT_FALSE(result.accepted) << c.name;
        EXPECT_EQ(result.refusal, c.why) << c.name;
        EXPECT_EQ(model.HandOf(c.seat), hand) << c.name;
        EXPECT_EQ(model.SeatToAct(), toAct) << c.name;
        EXPECT_EQ(model.Table().Find(CardSuit::HEART)->CardCount(), onTable) << c.name;
    }
}

TEST(TableModelTest, ASeatWithNothingToLayPassesToTheNext) {
    TableModel model;
    DealSmall(model);
    ASSERT_TRUE(model.Lay(LEFT, C("H-7")).accepted);
    ASSERT_TRUE(model.Lay(TOP, C("H-6")).accepted);
    ASSERT_TRUE(model.Lay(RIGHT, C("S-7")).accepted);  // Right's hand is empty: the round is over
    EXPECT_FALSE(model.IsPlaying());
    EXPECT_EQ(model.Pass(BOTTOM).refusal, MoveRefusal::NOT_YOUR_TURN);

    TableModel other;
    other.Deal({Hand({"D-2", "H-8"}), Hand({"H-7", "C-13"}), Hand({"D-1", "S-3"}), Hand({"S-7", "C-1"})},
               false);
    ASSERT_TRUE(other.Lay(LEFT, C("H-7")).accepted);
    const MoveResult passed = other.Pass(TOP);
    EXPECT_TRUE(passed.accepted);
    EXPECT_FALSE(passed.card.has_value());
    EXPECT_EQ(passed.next, RIGHT);
    EXPECT_EQ(other.HandOf(TOP).size(), 2u);
}

TEST(TableModelTest, TheFirstEmptyHandEndsTheRoundWithThePointsLeft) {
    for (const bool lastRound : {false, true}) {
        TableModel model;
        DealSmall(model, lastRound);
        ASSERT_TRUE(model.Lay(LEFT, C("H-7")).accepted);
        ASSERT_TRUE(model.Lay(TOP, C("H-6")).accepted);
        const MoveResult last = model.Lay(RIGHT, C("S-7"));
        EXPECT_TRUE(last.roundOver);
        EXPECT_EQ(last.gameOver, lastRound);
        EXPECT_EQ(model.Phase(), lastRound ? TablePhase::GAME_OVER : TablePhase::ROUND_OVER);
        // Bottom H-8 + S-2, Left C-13, Top D-1, Right nothing.
        EXPECT_EQ(last.points, (std::array<int, 4>{10, 13, 1, 0}));
        EXPECT_EQ(model.Lay(BOTTOM, C("H-8")).refusal, MoveRefusal::NOT_YOUR_TURN);
    }
}

TEST(TableModelTest, TheRobotChoiceOpensWithTheSevenOfHeartsThenFollowsTheRule) {
    TableModel model;
    model.Deal({Hand({"H-8"}), Hand({"S-7", "H-7"}), Hand({"H-9"}), Hand({"C-7"})}, false);
    EXPECT_EQ(model.RobotChoice(LEFT), C("H-7"));
    ASSERT_TRUE(model.Lay(LEFT, C("H-7")).accepted);
    EXPECT_FALSE(model.RobotChoice(TOP).has_value());  // H-9 waits for the 8
    EXPECT_EQ(model.RobotChoice(RIGHT), C("C-7"));     // only a seven when no run can grow
    EXPECT_EQ(model.BestCard(BOTTOM), C("H-8"));
    EXPECT_TRUE(model.Takes(C("H-8")));
    EXPECT_FALSE(model.Takes(C("H-9")));
}

// A seat's view holds its own hand, the piles and the hand sizes; a pass adds
// what the table took at that moment to what everyone knows the seat lacks.
TEST(TableModelTest, ASeatsViewShowsItsHandThePilesAndWhatThePassesShowed) {
    TableModel model;
    model.Deal({Hand({"D-2", "H-8"}), Hand({"H-7", "C-13"}), Hand({"D-1", "S-3"}), Hand({"S-7", "C-1"})},
               false);
    EXPECT_EQ(model.PlayableOf(LEFT), CardSet::Of(C("H-7")));  // the opening takes the seven of hearts only
    EXPECT_TRUE(model.PlayableOf(RIGHT).Empty());
    ASSERT_TRUE(model.Lay(LEFT, C("H-7")).accepted);
    ASSERT_TRUE(model.Pass(TOP).accepted);
    EXPECT_EQ(model.PlayableOf(RIGHT), CardSet::Of(C("S-7")));

    const SeatView view = model.ViewOf(RIGHT);
    EXPECT_EQ(view.seat, RIGHT);
    EXPECT_EQ(view.hand, CardSet::Of(Hand({"S-7", "C-1"})));
    EXPECT_EQ(view.laid, CardSet::Of(C("H-7")));
    EXPECT_EQ(view.handSizes, (std::array<int, 4>{2, 1, 2, 2}));
    // Top passed on the seven of hearts: no six or eight of hearts, no other seven.
    EXPECT_EQ(view.lacks[2], CardSet::Of(Hand({"H-6", "H-8", "S-7", "D-7", "C-7"})));
    for (const SeatIndex seat : {BOTTOM, LEFT, RIGHT}) {
        EXPECT_TRUE(view.lacks[static_cast<std::size_t>(seat)].Empty());
    }
    // A new deal forgets them.
    DealSmall(model);
    EXPECT_TRUE(model.ViewOf(RIGHT).lacks[2].Empty());
    EXPECT_TRUE(model.ViewOf(RIGHT).laid.Empty());
}

}  // namespace
}  // namespace Playing::Testing
