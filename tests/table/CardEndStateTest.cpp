// A card always ends where it belongs, face and all, whatever else moves the
// same cards meanwhile: a window resized while a robot's hand is being laid
// out starts a second lay-out of that hand, which must not pull a card the
// robot has laid since back off its pile or turn it face down there.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/elements/Element.h"
#include "presentation/CardMotion.h"
#include "presentation/CardPositionHelper.h"
#include "rules/RoundDataModel.h"
#include "table/SuitPileGeometry.h"
#include "tests/table/TableFixture.h"
#include "timing/TimerHelper.h"

namespace Playing::Testing {
namespace {

class CardEndStateTest : public TableFixture, public ::testing::WithParamInterface<double> {
protected:
    // The human opens with the seven of hearts; Left's only card is then H-6
    // (the hearts' lower run), the last card of its sorted hand.
    void StartOpeningDeal() {
        TableSetup setup;
        setup.stackedDeal = DealWithBottomHand(
            {"H-7", "S-7", "D-7", "C-7", "H-1", "H-2", "H-3", "S-9", "S-10", "D-11", "D-12", "C-4", "C-5"});
        StartTable(setup);
    }

    Game::Vector2 PileBase(CardSuit suit) {
        CardPositionHelper& positions = Table()->Positions();
        switch (suit) {
            case CardSuit::CLUB:
                return positions.GetCenterClubBasePosition();
            case CardSuit::DIAMOND:
                return positions.GetCenterDiamondBasePosition();
            case CardSuit::HEART:
                return positions.GetCenterHeartBasePosition();
            default:
                return positions.GetCenterSpadeBasePosition();
        }
    }

    void ExpectOnPile(const Card& card, Game::Vector2 where) {
        platform::Element* element = mHeadless->Find(card.ToString());
        ASSERT_NE(element, nullptr) << card.ToString();
        const auto* widget = element->GetComponent<CardWidget>();
        EXPECT_TRUE(widget->IsFaceUp()) << card.ToString();
        EXPECT_NEAR(element->Scale(), CardWidget::FLOAT_CENTER_CARD_SCALE, 1e-4f) << card.ToString();
        EXPECT_NEAR(element->Position().x, where.x, 0.01f) << card.ToString();
        EXPECT_NEAR(element->Position().y, where.y, 0.01f) << card.ToString();
    }

    // Every card shows what it is where it lies: the piles' cards face up in
    // their places, the robots' face down at robot size, the player's face up.
    void ExpectEveryCardShowsWhereItLies() {
        const Game::Vector2 size = CardWidget::GetCardSizeForGivenResolution();
        for (const auto& [suit, pile] : Table()->Model().Table()) {
            const Game::Vector2 base = PileBase(suit);
            if (pile->HasSeven()) {
                ExpectOnPile(*pile->Center7Card, base);
            }
            for (std::size_t i = 0; i < pile->LowerCards.size(); ++i) {
                const int n = static_cast<int>(i) + 1;
                ExpectOnPile(pile->LowerCards[i],
                             {SuitPileGeometry::GetMarginForLowerCards(base, size, n, true).back(),
                              SuitPileGeometry::GetMarginForLowerCards(base, size, n, false).back()});
            }
            for (std::size_t i = 0; i < pile->HigherCards.size(); ++i) {
                const int n = static_cast<int>(i) + 1;
                ExpectOnPile(pile->HigherCards[i],
                             {SuitPileGeometry::GetMarginForHigherCards(base, size, n, true).back(),
                              SuitPileGeometry::GetMarginForHigherCards(base, size, n, false).back()});
            }
        }
        for (const auto& panel : Table()->UserPanels()) {
            const bool bottom = panel.seatIndex == SeatIndex::BottomSeatIndex;
            for (CardWidget* card : panel.data->Cards()) {
                EXPECT_EQ(card->IsFaceUp(), bottom) << card->cardString;
                EXPECT_NEAR(card->Element().Scale(),
                            bottom ? CardWidget::FLOAT_BOTTOM_SCALE : CardWidget::FLOAT_ROBOT_SCALE, 1e-4f)
                    << card->cardString;
            }
        }
    }
};

// The window turns tall and back while Left's hand is being laid out before
// its turn (1.4 s for 13 cards); the second lay-out outlives Left's own and
// would reach H-6 after it was laid.
TEST_P(CardEndStateTest, ACardLaidWhileItsHandIsLaidOutAgainLiesFaceUpOnItsPile) {
    StartOpeningDeal();
    ASSERT_TRUE(UntilBottomTurn());
    DoubleTapCard("H-7");
    ASSERT_TRUE(mHeadless->AdvanceUntil(
        [] { return RoundDataModel::Instance().GetCurrentTurnSeat() == SeatIndex::LeftSeatIndex; }, 5.0));
    mHeadless->Advance(GetParam());
    mHeadless->Resize({1080, 1920});
    mHeadless->Resize({1920, 1080});

    ASSERT_TRUE(UntilBottomTurn(20.0));
    mHeadless->Advance(3.0);  // anything still moving has long ended
    ASSERT_EQ(Table()->Model().PileOf(CardSuit::HEART).LowerCards.size(), 1u);
    ExpectEveryCardShowsWhereItLies();
    ExpectAllCardsAccounted();
}

INSTANTIATE_TEST_SUITE_P(ResizedAfter, CardEndStateTest, ::testing::Values(0.05, 0.5, 1.0, 1.35),
                         [](const auto& param) {
                             return std::to_string(static_cast<int>(std::lround(param.param * 100))) + "cs";
                         });

class CardMotionTest : public CardEndStateTest {};

// The newest move of a card places it; an older one keeps its time (its
// completion still comes when it would) but writes nothing more to the card.
TEST_F(CardMotionTest, ANewerMoveTakesTheCardOverAndAMoveCutShortStillEndsItsCard) {
    StartOpeningDeal();
    ASSERT_TRUE(UntilBottomTurn());
    platform::Element* card = mHeadless->Find("S-9");
    ASSERT_NE(card, nullptr);
    platform::Element& host = Table()->Owner().AddChild("MoveHost");
    const Game::TimerHelper& timers = mServices->Timers();

    bool olderDone = false;
    host.StartRoutine(MoveCardTo(timers, CardClaim::Take(card->Ref()), {{100.0f, 100.0f}, 0.5f, std::nullopt},
                                 1.0f, [&olderDone] { olderDone = true; }));
    mHeadless->Advance(0.2);
    host.StartRoutine(
        MoveCardTo(timers, CardClaim::Take(card->Ref()), {{-300.0f, 0.0f}, 0.85f, std::nullopt}, 0.2f));
    mHeadless->Advance(0.4);
    EXPECT_NEAR(card->Position().x, -300.0f, 1e-3f);
    EXPECT_NEAR(card->Scale(), 0.85f, 1e-4f);
    EXPECT_FALSE(olderDone) << "the older move keeps its time";
    mHeadless->Advance(0.5);
    EXPECT_TRUE(olderDone);
    EXPECT_NEAR(card->Position().x, -300.0f, 1e-3f) << "and never wrote the card again";

    // Cut short by its host going: the card still takes its end pose.
    host.StartRoutine(
        MoveCardTo(timers, CardClaim::Take(card->Ref()), {{40.0f, -60.0f}, 1.0f, std::nullopt}, 1.0f));
    mHeadless->Advance(0.3);
    host.SetActive(false);
    EXPECT_EQ(card->Position(), (Game::Vector2{40.0f, -60.0f}));
    EXPECT_EQ(card->Scale(), 1.0f);
}

// A hand's lay-out stopped half-way (its panel hidden) still leaves every
// card of the hand in its slot, face up for the player, face down for a robot.
TEST_F(CardMotionTest, AHandLaidOutHalfWayWhenItStopsEndsEveryCardAsItsLayOutWould) {
    StartOpeningDeal();
    ASSERT_TRUE(UntilBottomTurn());
    DoubleTapCard("H-7");
    ASSERT_TRUE(mHeadless->AdvanceUntil(
        [] { return RoundDataModel::Instance().GetCurrentTurnSeat() == SeatIndex::LeftSeatIndex; }, 5.0));
    UserPanelController* left = Panel(SeatIndex::LeftSeatIndex);
    for (CardWidget* card : left->Cards()) {
        card->ShowFrontPanel();  // as a reveal would leave them
    }
    Table()->TurnFlow().Hands().RearrangeRobotCards(SeatIndex::LeftSeatIndex, {}, false);
    mHeadless->Advance(0.35);
    left->Owner().SetActive(false);
    const auto slots = Table()->Positions().GetRobotUserCardPositions(
        left->Owner().FindDescendant("baseCardPosition")->Position(), Table()->RobotCardSize(),
        left->TotalCards());
    for (std::size_t i = 0; i < left->Cards().size(); ++i) {
        CardWidget* card = left->Cards()[i];
        EXPECT_FALSE(card->IsFaceUp()) << card->cardString;
        EXPECT_EQ(card->Element().Position(), slots[i]) << card->cardString;
        EXPECT_NEAR(card->Element().Scale(), CardWidget::FLOAT_ROBOT_SCALE, 1e-4f) << card->cardString;
    }
}

}  // namespace
}  // namespace Playing::Testing
