// Keyboard play: the focus along the hand, laying and refusals by Enter,
// passing by P, and Tab and Enter over an open dialog.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/elements/Element.h"
#include "platform/elements/Stage.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Toggle.h"
#include "presentation/PlayingSnackbarNotificationHandler.h"
#include "presentation/screens/ScreenController.h"
#include "rules/RoundDataModel.h"
#include "table/KeyboardPlayController.h"
#include "tests/table/TableFixture.h"

namespace Playing::Testing {
namespace {

using platform::GameKey;

class KeyboardPlayTest : public TableFixture {
protected:
    void Start(const std::vector<std::string>& bottom, bool showHints, bool autoPass = true) {
        TableSetup setup;
        setup.showHints = showHints;
        setup.autoPass = autoPass;
        setup.stackedDeal = DealWithBottomHand(bottom);
        StartTable(setup);
        ASSERT_TRUE(UntilBottomTurn());
    }
    CardWidget* Focused() { return Table()->Keyboard().FocusedCard(); }
    platform::Element* FocusedElement() { return mHeadless->GetStage().Keys().Focused(); }
    // Moves the focus to the leftmost stop, then right until it stands on
    // `card`; false when it never does.
    bool FocusOn(const std::string& card) {
        for (int i = 0; i < 14; ++i) {
            mHeadless->PressGameKey(GameKey::Left);
        }
        for (int i = 0; i < 14; ++i) {
            if (Focused() != nullptr && Focused()->cardString == card) {
                return true;
            }
            mHeadless->PressGameKey(GameKey::Right);
        }
        return false;
    }
    std::string SnackbarText() {
        return Table()->Snackbar()->IsShown() ? Table()->Snackbar()->Message() : "";
    }
};

const std::vector<std::string> FOUR_SEVENS = {"H-7", "S-7",  "D-7",  "C-7",  "H-1", "H-2", "H-3",
                                              "S-9", "S-10", "D-11", "D-12", "C-4", "C-5"};

TEST_F(KeyboardPlayTest, WithHintsTheFocusStopsOnPlayableCardsAndEnterLaysLikeADoubleTap) {
    Start(FOUR_SEVENS, true);
    EXPECT_EQ(Focused(), nullptr);
    // Only the seven of hearts may open, and it alone is lit: the focus stays on it.
    for (GameKey key : {GameKey::Right, GameKey::Right, GameKey::Left, GameKey::Right}) {
        mHeadless->PressGameKey(key);
        ASSERT_NE(Focused(), nullptr);
        EXPECT_EQ(Focused()->cardString, "H-7");
        EXPECT_TRUE(Focused()->HasKeyboardFocus());
    }
    CardWidget* seven = Focused();
    mHeadless->PressGameKey(GameKey::Enter);
    EXPECT_EQ(Panel(SeatIndex::BottomSeatIndex)->TotalCards(), 12);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(seven->HasKeyboardFocus()) << "no focus ring on the pile";
    EXPECT_TRUE(Table()->Model().PileOf(CardSuit::HEART).HasSeven());
    // Out of the player's turn nothing is lit, and the focus walks the whole hand.
    ASSERT_FALSE(RoundDataModel::Instance().IsBottomTurn());
    std::vector<std::string> visited;
    for (int i = 0; i < 12; ++i) {
        mHeadless->PressGameKey(GameKey::Right);
        ASSERT_NE(Focused(), nullptr);
        visited.push_back(Focused()->cardString);
    }
    EXPECT_EQ(visited.back(), Panel(SeatIndex::BottomSeatIndex)->Cards().back()->cardString);
}

TEST_F(KeyboardPlayTest, WithoutHintsTheFocusWalksTheWholeHand) {
    Start(FOUR_SEVENS, false);
    std::vector<std::string> visited;
    for (int i = 0; i < 13; ++i) {
        mHeadless->PressGameKey(GameKey::Right);
        ASSERT_NE(Focused(), nullptr);
        visited.push_back(Focused()->cardString);
    }
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(visited[static_cast<std::size_t>(i)],
                  Panel(SeatIndex::BottomSeatIndex)->Cards()[static_cast<std::size_t>(i)]->cardString);
    }
    // A seven other than hearts is refused as a double tap is, and the turn stays.
    ASSERT_TRUE(FocusOn("S-7"));
    mHeadless->PressGameKey(GameKey::Enter);
    EXPECT_EQ(SnackbarText(), "You must have to throw card Heart of 7.");
    EXPECT_TRUE(RoundDataModel::Instance().IsBottomTurn());
    EXPECT_EQ(Panel(SeatIndex::BottomSeatIndex)->TotalCards(), 13);
}

TEST_F(KeyboardPlayTest, PPassesOnlyWhileThePassButtonShows) {
    // Left opens, Top and Right lay their sevens; the player has nothing then.
    Start({"S-1", "S-2", "S-3", "S-4", "S-5", "S-6", "S-8", "S-9", "S-10", "S-11", "S-12", "S-13", "D-1"},
          true, false);
    ASSERT_TRUE(Table()->PassButton()->Owner().IsActiveSelf());
    mHeadless->PressGameKey(GameKey::Right);
    EXPECT_EQ(Focused(), nullptr) << "no playable card, no focus";
    mHeadless->PressGameKey(GameKey::P);
    EXPECT_FALSE(RoundDataModel::Instance().IsBottomTurn());
    EXPECT_TRUE(Panel(SeatIndex::BottomSeatIndex)->HasPassedMark());
    // Out of turn P does nothing more.
    mHeadless->PressGameKey(GameKey::P);
    ASSERT_TRUE(mHeadless->AdvanceUntil(
        [] { return RoundDataModel::Instance().GetCurrentTurnSeat() == SeatIndex::LeftSeatIndex; }, 3.0));
    ExpectAllCardsAccounted();
}

TEST_F(KeyboardPlayTest, TabAndEnterPressTheButtonsOfAnOpenDialog) {
    Start(FOUR_SEVENS, true);
    ASSERT_TRUE(mHeadless->Tap("ButtonScoreBoard"));
    mHeadless->RunFrames(2);
    ASSERT_TRUE(Board()->IsOpened());
    // Over the dialog the arrows leave the hand alone: the first key shows the dialog's first button.
    mHeadless->PressGameKey(GameKey::Right);
    EXPECT_EQ(Focused(), nullptr);
    platform::Element* button = FocusedElement();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Name(), "ButtonClose");
    EXPECT_TRUE(Board()->Owner().IsAncestorOf(*button));
    mHeadless->PressGameKey(GameKey::Tab);
    EXPECT_EQ(FocusedElement()->Name(), "ButtonEye");
    mHeadless->PressGameKey(GameKey::Tab);
    EXPECT_EQ(FocusedElement(), button) << "Tab comes round again";
    mHeadless->PressGameKey(GameKey::BackTab);
    EXPECT_EQ(FocusedElement()->Name(), "ButtonEye") << "Shift+Tab goes back";
    mHeadless->PressGameKey(GameKey::BackTab);
    mHeadless->PressGameKey(GameKey::Enter);
    mHeadless->RunFrames(2);
    EXPECT_FALSE(Board()->IsOpened());
    EXPECT_EQ(FocusedElement(), nullptr) << "the focus goes with the dialog";
    EXPECT_TRUE(RoundDataModel::Instance().IsBottomTurn());
    // Back at the table the hand has the keys again.
    mHeadless->PressGameKey(GameKey::Right);
    ASSERT_NE(Focused(), nullptr);
    EXPECT_TRUE(Focused()->HasKeyboardFocus());
}

// A card's own focus ring shows only while the table is the screen on top: a
// dialog opened over it (the menu by Escape, the round's board by the game)
// hides it at once, and it is back when the table is on top again.
TEST_F(KeyboardPlayTest, TheCardsFocusRingHidesUnderADialog) {
    Start(FOUR_SEVENS, true);
    mHeadless->PressGameKey(GameKey::Right);
    ASSERT_NE(Focused(), nullptr);
    CardWidget* card = Focused();
    ASSERT_TRUE(card->HasKeyboardFocus());
    mHeadless->PressBack();
    ASSERT_TRUE(Menu()->IsOpened());
    EXPECT_FALSE(card->HasKeyboardFocus()) << "under the menu";
    mHeadless->PressBack();
    mHeadless->RunFrames(1);
    ASSERT_FALSE(Menu()->IsOpened());
    EXPECT_TRUE(card->HasKeyboardFocus()) << "the table is on top again";
    Game::Screen::ScreenController::Instance()->OpenDialog(Board());
    mHeadless->RunFrames(1);
    EXPECT_FALSE(card->HasKeyboardFocus()) << "under a dialog the game opened";
}

TEST_F(KeyboardPlayTest, TabReachesTheMenusSwitchesAndEnterFlipsThem) {
    Start(FOUR_SEVENS, true);
    mHeadless->PressBack();
    ASSERT_TRUE(Menu()->IsOpened());
    platform::Element* target = nullptr;
    for (int i = 0; i < 40 && target == nullptr; ++i) {
        mHeadless->PressGameKey(GameKey::Tab);
        platform::Element* focused = FocusedElement();
        ASSERT_NE(focused, nullptr);
        if (focused->Name() == "ToggleFourColorDeck") {
            target = focused;
        }
    }
    ASSERT_NE(target, nullptr);
    auto* toggle = target->GetComponent<platform::Toggle>();
    const bool before = toggle->IsOn();
    mHeadless->PressGameKey(GameKey::Enter);
    EXPECT_NE(toggle->IsOn(), before);
    EXPECT_EQ(FocusedElement(), target) << "a switch keeps the focus";
    EXPECT_TRUE(Menu()->IsOpened());
}

}  // namespace
}  // namespace Playing::Testing
