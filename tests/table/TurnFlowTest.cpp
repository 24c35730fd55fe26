// The human's turn at a real table: refusals, laying a card by double tap,
// passing by button or automatically, hints, and the opening card.
#include <algorithm>
#include <array>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "presentation/PlayingSnackbarNotificationHandler.h"
#include "presentation/PlayingUserTurnIndicatorController.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RobotCardLogic.h"
#include "rules/RoundDataModel.h"
#include "settings/ColorManger.h"
#include "table/KeyboardPlayController.h"
#include "tests/common/LogCapture.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

class TurnFlowTest : public TableFixture {
protected:
    // A deal that gives the human the seven of hearts and the three other sevens.
    bool StartWithBottomOpening() {
        std::array<std::vector<std::string>, 4> deal;
        deal[0] = {"H-7", "S-7",  "D-7",  "C-7",  "H-1", "H-2", "H-3",
                   "S-9", "S-10", "D-11", "D-12", "C-4", "C-5"};
        int next = 0;
        for (const char* suit : {"S", "H", "D", "C"}) {
            for (int rank = 1; rank <= 13; ++rank) {
                const std::string card = std::string(suit) + "-" + std::to_string(rank);
                if (std::find(deal[0].begin(), deal[0].end(), card) == deal[0].end()) {
                    deal[static_cast<std::size_t>(1 + next++ / 13)].push_back(card);
                }
            }
        }
        TableSetup setup;
        setup.stackedDeal = deal;
        StartTable(setup);
        return mHeadless->AdvanceUntil(
            [this] { return Panel(SeatIndex::BottomSeatIndex)->TotalCards() == 13; }, 10.0);
    }
    // The card of the bottom hand that the robot rule would lay; empty when none.
    std::string RulePick() {
        std::vector<CardWidget*> hand = Panel(SeatIndex::BottomSeatIndex)->Cards();
        const int pick = RoundDataModel::Instance().IsFirstTurn()
                             ? RobotCardLogic::Get7thHeartCardFromList(hand)
                             : RobotCardLogic::GetBestCardToThrow(&Table()->Model().Table(), hand);
        return pick >= 0 ? hand[static_cast<std::size_t>(pick)]->cardString : std::string();
    }
    std::string SnackbarText() {
        return Table()->Snackbar()->IsShown() ? Table()->Snackbar()->Message() : "";
    }
    CardWidget* BottomCard(const std::function<bool(const CardWidget&)>& pick) {
        for (CardWidget* card : Panel(SeatIndex::BottomSeatIndex)->Cards()) {
            if (pick(*card)) {
                return card;
            }
        }
        return nullptr;
    }
};

TEST_F(TurnFlowTest, OpeningHumanLaysTheSevenOfHeartsStepByStep) {
    ASSERT_TRUE(StartWithBottomOpening());
    ASSERT_TRUE(UntilBottomTurn());
    EXPECT_TRUE(RoundDataModel::Instance().IsFirstTurn());
    EXPECT_TRUE(Table()->TurnIndicator()->IsShown());
    // With hints on, only the seven of hearts is tinted and lifted: the one card that may open.
    for (CardWidget* card : Panel(SeatIndex::BottomSeatIndex)->Cards()) {
        EXPECT_EQ(card->TopTransparentLayer->IsActiveSelf(), card->cardString == "H-7") << card->cardString;
    }
    // Another seven first is refused, and the turn stays.
    if (CardWidget* otherSeven =
            BottomCard([](const CardWidget& c) { return c.Rank == 7 && c.Suit != CardSuit::HEART; })) {
        DoubleTapCard(otherSeven->cardString);
        mHeadless->RunFrames(1);
        EXPECT_EQ(SnackbarText(), "You must have to throw card Heart of 7.");
        EXPECT_TRUE(RoundDataModel::Instance().IsBottomTurn());
    }
    DoubleTapCard("H-7");
    EXPECT_FALSE(RoundDataModel::Instance().IsBottomTurn());
    EXPECT_EQ(Panel(SeatIndex::BottomSeatIndex)->TotalCards(), 12);
    // The seven flies 0.3 s to its pile, tilted, then the hand is re-laid and Left acts.
    mHeadless->Advance(0.35);
    platform::Element* seven = mHeadless->Find("H-7");
    EXPECT_NEAR(seven->GetRotation().z, 55.0f, 0.01f);
    EXPECT_NEAR(seven->Scale(), 0.85f, 0.001f);
    ASSERT_TRUE(mHeadless->AdvanceUntil(
        [] { return RoundDataModel::Instance().GetCurrentTurnSeat() == SeatIndex::LeftSeatIndex; }, 3.0));
    ExpectAllCardsAccounted();
}

TEST_F(TurnFlowTest, RefusalsKeepHandTableAndTurn) {
    ASSERT_TRUE(StartWithBottomOpening());
    // Before the player's turn any card is refused as out of turn.
    ASSERT_FALSE(RoundDataModel::Instance().IsBottomTurn());
    const WrongMoveAlerts before = WrongMoveAlertsSoFar();
    DoubleTapCard("H-7");
    mHeadless->RunFrames(1);
    EXPECT_EQ(SnackbarText(), "It's not your turn. Please wait for turn!");
    // The bar buzzes and plays the wrong-move sound, and the turn buzzes once more.
    EXPECT_EQ(WrongMoveAlertsSoFar(), (WrongMoveAlerts{before.buzzes + 2, before.sounds + 1}));
    EXPECT_EQ(Panel(SeatIndex::BottomSeatIndex)->TotalCards(), 13);
    EXPECT_TRUE(RoundDataModel::Instance().IsFirstTurn());
    // A second message within 3 s restarts the full 3 s.
    mHeadless->Advance(2.0);
    Table()->Snackbar()->Show("again");
    mHeadless->Advance(2.5);
    EXPECT_EQ(SnackbarText(), "again");
    mHeadless->Advance(0.6);
    EXPECT_FALSE(Table()->Snackbar()->IsShown());
}

TEST_F(TurnFlowTest, InvalidCardIsRefusedWhenTheTableDoesNotTakeIt) {
    TableSetup setup;
    setup.autoPass = false;
    StartTable(setup);
    for (int turn = 0; turn < 4; ++turn) {
        ASSERT_TRUE(UntilBottomTurn());
        if (!RoundDataModel::Instance().IsFirstTurn()) {
            CardWidget* wrong = BottomCard([this](const CardWidget& c) {
                return RobotCardLogic::IsMatchWithAnyCard(&Table()->Model().Table(), c.Value()) == nullptr;
            });
            if (wrong != nullptr) {
                const int before = Panel(SeatIndex::BottomSeatIndex)->TotalCards();
                DoubleTapCard(wrong->cardString);
                mHeadless->RunFrames(1);
                EXPECT_EQ(SnackbarText(), "You must throw valid card.");
                EXPECT_TRUE(RoundDataModel::Instance().IsBottomTurn());
                EXPECT_EQ(Panel(SeatIndex::BottomSeatIndex)->TotalCards(), before);
                return;
            }
        }
        // Move on: lay what the rule picks, or pass.
        if (const std::string card = RulePick(); !card.empty()) {
            DoubleTapCard(card);
        } else {
            ASSERT_TRUE(mHeadless->Tap("ButtonPass"));
        }
        mHeadless->Advance(0.5);
    }
    GTEST_SKIP() << "no unplayable card came up in four turns for this deal";
}

// A tap is judged once, by the model: the acceptance rule's trace of the
// card comes once, after the tap's own line and before the verdict's.
TEST_F(TurnFlowTest, ATapIsJudgedOnceByTheRule) {
    TableSetup setup;
    setup.autoPass = false;
    StartTable(setup);
    for (int turn = 0; turn < 8; ++turn) {
        ASSERT_TRUE(UntilBottomTurn());
        const std::string pick = RulePick();
        if (RoundDataModel::Instance().IsFirstTurn() || pick.empty()) {
            pick.empty() ? void(mHeadless->Tap("ButtonPass")) : DoubleTapCard(pick);
            mHeadless->Advance(0.5);
            continue;
        }
        std::vector<std::string> lines;
        {
            Game::Testing::LogCapture logs;
            DoubleTapCard(pick);
            for (const auto& line : logs.lines) {
                lines.push_back(line.second);
            }
        }
        ASSERT_FALSE(RoundDataModel::Instance().IsBottomTurn());
        std::vector<std::size_t> tap;
        std::vector<std::size_t> rule;
        std::vector<std::size_t> verdict;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.find("UserThrowCard") != std::string::npos) {
                tap.push_back(i);
            }
            if (line.find("IsMatchWithAnyCard\nselectedCard[" + pick + "]") != std::string::npos) {
                rule.push_back(i);
            }
            if (line.find("ResultCard -" + pick) != std::string::npos) {
                verdict.push_back(i);
            }
        }
        ASSERT_EQ(tap.size(), 1u);
        ASSERT_EQ(rule.size(), 1u) << "the card was judged more than once";
        ASSERT_EQ(verdict.size(), 1u);
        EXPECT_LT(tap[0], rule[0]);
        EXPECT_LT(rule[0], verdict[0]);
        return;
    }
    GTEST_SKIP() << "no laying turn after the opening in eight turns for this deal";
}

struct PassCase {
    bool autoPass;
    const char* name;
};

class PassTest : public TurnFlowTest, public ::testing::WithParamInterface<PassCase> {};

// Plays (by the robot rule, through taps) until the human has nothing to lay.
TEST_P(PassTest, NothingToLayPassesOnceAutomaticallyOrByButton) {
    TableSetup setup;
    setup.autoPass = GetParam().autoPass;
    setup.seed = 3;
    StartTable(setup);
    for (int turn = 0; turn < 40; ++turn) {
        ASSERT_TRUE(mHeadless->AdvanceUntil(
            [this] {
                return RoundDataModel::Instance().IsBottomTurn() ||
                       (Table()->Snackbar()->IsShown() &&
                        Table()->Snackbar()->Message() ==
                            "Auto passed the Turn. You have no matching cards.");
            },
            120.0));
        if (!RoundDataModel::Instance().IsBottomTurn()) {
            // Automatic pass: no button, a "PASS" bubble, then exactly one turn message to Left.
            ASSERT_TRUE(GetParam().autoPass);
            EXPECT_FALSE(Table()->PassButton()->Owner().IsActiveSelf());
            EXPECT_TRUE(mHeadless->Find("PlayingScene/BottomUserPanel/ChatViewContainer")->IsActiveSelf());
            ASSERT_TRUE(mHeadless->AdvanceUntil(
                [] { return RoundDataModel::Instance().GetCurrentTurnSeat() == SeatIndex::LeftSeatIndex; },
                2.2));
            EXPECT_FALSE(mHeadless->Find("PlayingScene/BottomUserPanel/ChatViewContainer")->IsActiveSelf());
            return;
        }
        if (const std::string card = RulePick(); !card.empty()) {
            DoubleTapCard(card);
            continue;
        }
        // Without automatic pass the button shows with "No matching card." and waits.
        ASSERT_FALSE(GetParam().autoPass);
        EXPECT_TRUE(Table()->PassButton()->Owner().IsActiveSelf());
        EXPECT_EQ(mHeadless->Find("PlayingScene/PlayingUserTurnIndicator/TextMessage")
                      ->GetComponent<platform::Text>()
                      ->GetText(),
                  "No matching card.");
        mHeadless->Advance(5.0);
        EXPECT_TRUE(RoundDataModel::Instance().IsBottomTurn());
        // Two quick presses give one pass and one turn message.
        int leftTurns = 0;
        Table()->TurnFlow().WatchTurnMessages([&leftTurns](const EventMessage& message) {
            leftTurns += message.obj == SeatIndex::LeftSeatIndex ? 1 : 0;
        });
        ASSERT_TRUE(mHeadless->Tap("ButtonPass"));
        Table()->DoOnButtonPassClicked();
        mHeadless->Advance(2.2);
        EXPECT_EQ(leftTurns, 1);
        EXPECT_FALSE(Table()->PassButton()->Owner().IsActiveSelf());
        // Only the press itself is reported.
        int pressed = 0;
        for (const auto& event : PlayingEvents()) {
            pressed += event.parameters.size() == 1 && event.parameters[0].name == "event" &&
                       std::get<std::string>(event.parameters[0].value) == "PASSED CLICKED";
        }
        EXPECT_EQ(pressed, 1);
        return;
    }
    FAIL() << "the human never ran out of cards to lay";
}

INSTANTIATE_TEST_SUITE_P(AutoPass, PassTest, ::testing::Values(PassCase{true, "On"}, PassCase{false, "Off"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TurnFlowTest, HintsOffLeaveTheHandUntinted) {
    TableSetup setup;
    setup.showHints = false;
    StartTable(setup);
    ASSERT_TRUE(UntilBottomTurn());
    for (CardWidget* card : Panel(SeatIndex::BottomSeatIndex)->Cards()) {
        EXPECT_FALSE(card->TopTransparentLayer->IsActiveSelf()) << card->cardString;
        EXPECT_TRUE(card->IsFaceUp());
    }
}

// The hint switch of the menu applies at once in the middle of the player's
// turn, both ways: the tint comes (or goes) while the menu is still open, the
// lift follows once it is closed, and the keyboard stops where the light is.
TEST_F(TurnFlowTest, TheHintSwitchAppliesAtOnceInTheMiddleOfATurnBothWays) {
    TableSetup setup;
    setup.showHints = false;
    setup.stackedDeal = DealWithBottomHand(
        {"H-7", "S-7", "D-7", "C-7", "H-1", "H-2", "H-3", "S-9", "S-10", "D-11", "D-12", "C-4", "C-5"});
    StartTable(setup);
    ASSERT_TRUE(UntilBottomTurn());
    DoubleTapCard("H-7");
    ASSERT_TRUE(UntilBottomTurn(30.0));  // after Left's H-6, Top's H-8 and Right's pass
    UserPanelController* bottom = Panel(SeatIndex::BottomSeatIndex);
    const auto playable = [](const CardWidget* card) { return card->Rank == 7; };
    const auto lit = [bottom, playable](bool expected) {
        for (CardWidget* card : bottom->Cards()) {
            EXPECT_EQ(card->TopTransparentLayer->IsActiveSelf(), expected && playable(card))
                << card->cardString;
        }
    };
    const auto lifted = [bottom, playable](bool expected) {
        const CardWidget* first = bottom->Cards().front();
        const float rest = first->Element().Position().y - (expected && playable(first) ? 25.0f : 0.0f);
        for (CardWidget* card : bottom->Cards()) {
            EXPECT_NEAR(card->Element().Position().y, rest + (expected && playable(card) ? 25.0f : 0.0f),
                        0.01f)
                << card->cardString;
        }
    };
    const auto focusStops = [this] {
        std::set<std::string> stops;
        for (int i = 0; i < 14; ++i) {
            mHeadless->PressGameKey(platform::GameKey::Left);
        }
        for (int i = 0; i < 14; ++i) {
            if (CardWidget* card = Table()->Keyboard().FocusedCard()) {
                stops.insert(card->cardString);
            }
            mHeadless->PressGameKey(platform::GameKey::Right);
            if (CardWidget* card = Table()->Keyboard().FocusedCard()) {
                stops.insert(card->cardString);
            }
        }
        return stops;
    };
    const auto handNow = [bottom] {
        std::set<std::string> hand;
        for (CardWidget* card : bottom->Cards()) {
            hand.insert(card->cardString);
        }
        return hand;
    };
    lit(false);
    ASSERT_EQ(handNow().size(), 12u);
    ASSERT_EQ(focusStops(), handNow());

    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        ASSERT_TRUE(mHeadless->Tap("ButtonBack"));
        ASSERT_TRUE(Menu()->IsOpened());
        Menu()->ShowHintsChanged(on);
        lit(on);
        mServices->Screens().CloseScreen();
        mHeadless->Advance(2.0);
        lit(on);
        lifted(on);
        const std::set<std::string> sevens = {"S-7", "D-7", "C-7"};
        EXPECT_EQ(focusStops(), on ? sevens : handNow());
        EXPECT_TRUE(RoundDataModel::Instance().IsBottomTurn()) << "the switch changes no play";
    }
    ExpectAllCardsAccounted();
}

}  // namespace
}  // namespace Playing::Testing
