/*
 * Pins down how the stack of screens and dialogs behaves when something is opened, closed or sent
 * back. Dialogs and screens that count their calls are put into a headless scene and opened
 * through the controller, and the Back key is pressed through the app, with frames run afterwards
 * so that the press is handled. The checks then compare the counters, the top of the stack and its
 * size. Later tests cover what is reported to analytics, how lookups behave when the scene is
 * replaced, and which dialog is drawn on top.
 */
#include <gtest/gtest.h>

#include "StackFixture.h"
#include "platform/elements/InputBlocker.h"
#include "platform/input/PointerDispatcher.h"

namespace {

using Game::Screen::EnumDialogs;
using Game::Screen::EnumScreens;
using Game::Screen::ScreenController;
using StackTest::CountingDialog;
using StackTest::CountingScreen;

class ScreenStack : public ::testing::Test, public StackTest::StackFixture {
protected:
    ScreenController& Stack() { return *screens; }
};

TEST_F(ScreenStack, BackOnAnEmptyStackRunsTheSceneAction) {
    int runs = 0;
    // With nothing on the stack, Back falls through to this callback of the manager.
    manager.OnlySingleScreen = [&] { ++runs; };
    app.PressBack();
    app.RunFrames(2);
    EXPECT_EQ(runs, 1);
}

TEST_F(ScreenStack, BackLeavesANonCancelableTopOpen) {
    // The last argument reaches the dialog's constructor and makes IsCancelable return false,
    // which is what Back respects.
    auto& alert = AddDialog<CountingDialog>("Alert", EnumDialogs::SimpleAlertDialog, false);
    Stack().OpenDialog(&alert);
    app.PressBack();
    app.RunFrames(2);
    EXPECT_EQ(Stack().StackSize(), 1u);
    EXPECT_TRUE(alert.IsOpened());
    EXPECT_EQ(alert.closes, 1);  // only the creation hook's
}

TEST_F(ScreenStack, ClosingADialogResumesTheOneBelow) {
    auto& a = AddDialog<CountingDialog>("A", EnumDialogs::HelpDialog);
    auto& b = AddDialog<CountingDialog>("B", EnumDialogs::StatisticsDialog);
    Stack().OpenDialog(&a);
    Stack().OpenDialog(&b);
    app.PressBack();
    app.RunFrames(2);
    EXPECT_FALSE(b.IsOpened());
    // The dialog below is resumed and not opened a second time, so its opens stay at 1.
    EXPECT_EQ(a.resumes, 1);
    EXPECT_EQ(a.opens, 1);
    EXPECT_EQ(Stack().Top(), &a);
}

TEST_F(ScreenStack, AScreenOpenedOverAnotherReopensItWhenClosed) {
    auto& a = Game::Screen::BaseScreen::Create<CountingScreen>(app.App().SceneRoot().AddChild("A"),
                                                               EnumScreens::LoginScreen);
    auto& b = Game::Screen::BaseScreen::Create<CountingScreen>(app.App().SceneRoot().AddChild("B"),
                                                               EnumScreens::HelpScreen);
    bool done = false;
    Stack().OpenScreen(&a, false);
    Stack().OpenScreen(&b, true, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(a.IsOpened());
    Stack().CloseScreen();
    // Screens differ from dialogs here: the one below was closed when the other opened, so it goes
    // through Open again and counts 2.
    EXPECT_EQ(a.opens, 2);
    EXPECT_TRUE(a.IsOpened());
}

TEST_F(ScreenStack, BackIsIgnoredWhileASceneChangeRuns) {
    auto& menu = AddDialog<CountingDialog>("Menu", EnumDialogs::PlayingBackMenuDialog);
    Stack().OpenDialog(&menu);
    // While this is off the press is dropped, even though the menu could be cancelled.
    Stack().HandleBackButtonResponse = false;
    app.PressBack();
    app.RunFrames(2);
    EXPECT_TRUE(menu.IsOpened());
    Stack().HandleBackButtonResponse = true;
}

TEST_F(ScreenStack, BackClosesTheOnlyDialogWithOneClick) {
    auto& menu = AddDialog<CountingDialog>("Menu", EnumDialogs::PlayingBackMenuDialog);
    Stack().OpenDialog(&menu);
    // Taken after the menu has opened, so that only sounds from the Back press are counted.
    const int before = Clicks();
    app.PressBack();
    app.RunFrames(2);
    EXPECT_EQ(Stack().StackSize(), 0u);
    EXPECT_FALSE(menu.IsOpened());
    EXPECT_EQ(Clicks() - before, 1);
}

TEST_F(ScreenStack, EveryStepIsReportedNameFirst) {
    auto& a = AddDialog<CountingDialog>("HelpPanel", EnumDialogs::HelpDialog);
    Stack().OpenDialog(&a);
    Stack().ClearStackOnSceneChanges();
    auto& s = Game::Screen::BaseScreen::Create<CountingScreen>(app.App().SceneRoot().AddChild("Login"),
                                                               EnumScreens::LoginScreen);
    s.OnResume({});
    using P = Game::AnalyticsParameter;
    // The whole record is compared, so an extra or reordered event fails as well. Each CLOSED
    // comes first because creating a dialog or screen closes it once. Clearing the stack reports
    // CLEAR_DATA and no second CLOSED, yet the dialog ends up closed.
    const std::vector<Game::AnalyticsEvent> expected = {
        {"DIALOG_EVENT", {P{"dialog_name", std::string("HelpPanel")}, P{"event", std::string("CLOSED")}}},
        {"DIALOG_EVENT", {P{"dialog_name", std::string("HelpPanel")}, P{"event", std::string("OPENED")}}},
        {"DIALOG_EVENT", {P{"dialog_name", std::string("HelpPanel")}, P{"event", std::string("CLEAR_DATA")}}},
        {"SCREEN_EVENT", {P{"screen_name", std::string("Login")}, P{"event", std::string("CLOSED")}}},
        {"SCREEN_EVENT", {P{"screen_name", std::string("Login")}, P{"event", std::string("ON_RESUME")}}},
    };
    EXPECT_EQ(Game::AnalyticsManager::Recorded(), expected);
    EXPECT_EQ(Stack().StackSize(), 0u);
    EXPECT_FALSE(a.IsOpened());
}

TEST_F(ScreenStack, LookupsScanTheNewSceneAfterClearList) {
    auto& old = AddDialog<CountingDialog>("OldBoard", EnumDialogs::ScoreBoardDialog);
    EXPECT_EQ(dialogs->FindDialogToLoad(EnumDialogs::ScoreBoardDialog), &old);
    EXPECT_EQ(dialogs->FindDialogToLoad(EnumDialogs::HelpDialog), nullptr);

    // The first dialog is destroyed here, so its reference must not be used from now on.
    app.App().SceneRoot().DestroyChildren();  // the scene is replaced
    auto& fresh = AddDialog<CountingDialog>("NewBoard", EnumDialogs::ScoreBoardDialog);
    // The lookup still works from the list of the former scene: it drops the destroyed dialog but
    // does not yet see the new one. That is why ClearList has to follow a change of scene.
    EXPECT_EQ(dialogs->FindDialogToLoad(EnumDialogs::ScoreBoardDialog), nullptr);  // never the dead one
    dialogs->ClearList();
    EXPECT_EQ(dialogs->FindDialogToLoad(EnumDialogs::ScoreBoardDialog), &fresh);

    auto& login = Game::Screen::BaseScreen::Create<CountingScreen>(app.App().SceneRoot().AddChild("Login"),
                                                                   EnumScreens::LoginScreen);
    EXPECT_EQ(Stack().FindScreenToLoad(EnumScreens::LoginScreen), &login);
}

// The table scene lists the board before the menu, and the menu may be open
// when the round-end board arrives: whatever opens last is drawn, and pressed,
// on top - its own parent included, wherever the layout put it.
TEST_F(ScreenStack, AnOpenedDialogIsDrawnAboveEverythingAlreadyShown) {
    platform::Element& scene = app.App().SceneRoot().AddChild("Scene");
    platform::Element& group = scene.AddChild("BoardGroup");
    auto& board = Game::Dialog::BaseDialog::Create<CountingDialog>(group.AddChild("Board"),
                                                                   EnumDialogs::ScoreBoardDialog);
    auto& menu = Game::Dialog::BaseDialog::Create<CountingDialog>(scene.AddChild("Menu"),
                                                                  EnumDialogs::PlayingBackMenuDialog);
    // The bare dialogs have nothing that takes the pointer; the blockers give HitTest something to
    // find.
    for (platform::Element* cover : {&board.Owner(), &menu.Owner()}) {
        cover->AddComponent<platform::InputBlocker>();
    }
    Stack().OpenDialog(&menu);
    Stack().OpenDialog(&board);
    EXPECT_EQ(app.App().Pointer().HitTest({0.0f, 0.0f}), &board.Owner());
    // The board is the only child of its group, so raising it among its siblings would change
    // nothing. The group itself, added before the menu, has to move past it.
    EXPECT_GT(group.SiblingIndex(), menu.Owner().SiblingIndex());

    app.PressBack();  // closes the board the player sees, and the menu is back on top
    app.RunFrames(2);
    EXPECT_EQ(Stack().Top(), &menu);
    EXPECT_EQ(app.App().Pointer().HitTest({0.0f, 0.0f}), &menu.Owner());
}

TEST_F(ScreenStack, OpeningNothingLeavesTheStackAlone) {
    // A null dialog or screen is ignored: nothing is pushed and nothing fails.
    Stack().OpenDialog(nullptr);
    Stack().OpenScreen(nullptr, false);
    EXPECT_EQ(Stack().StackSize(), 0u);
}

}  // namespace
