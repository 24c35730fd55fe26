/*
 * Drives the app shell on the headless engine and checks what a player or the table would notice:
 * scene changes behind a cover, the in-game menu, the stored user name and the feedback mail. The
 * fixture builds the engine, puts the shell on it and loads the home scene, so a test starts from
 * a settled app with an empty event record. Menu tests add the menu, open it through the screen
 * stack and only then fill it with Init, after which taps raise the table's actions, store
 * preferences and record analytics events. Preferences, recorded events and the manager instance
 * are global, whereas the sounds and opened addresses belong to the fixture's own driver.
 */
#include <gtest/gtest.h>

#include "platform/elements/Element.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "presentation/ControllerRegistry.h"
#include "presentation/GameServices.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/ScreenController.h"
#include "services/AnalyticsManager.h"
#include "settings/LocalDataPreferenceManager.h"
#include "shell/AppShell.h"
#include "shell/GameManager.h"
#include "shell/PlayingBackMenuController.h"
#include "shell/SceneLoaderController.h"

namespace {

using Game::Dialog::PlayingBackMenuController;
using Game::Screen::ScreenController;

// The app shell on the headless engine, with the home scene loaded for a
// player who has given a name already (so no name dialog opens).
class Shell : public ::testing::Test {
protected:
    // The preference is set before the load because the home scene looks at it when it starts.
    // Loading is asynchronous, so two frames run before a test begins, and the record is cleared
    // last to drop the events of that loading.
    Shell() : shell(app.App()) {
        Game::LocalDataPreferenceManager::SetBool("NameEnterdFirstTime", true);
        app.App().Scenes().LoadSceneAsync("MainScene");
        app.RunFrames(2);
        Game::AnalyticsManager::ClearRecorded();
    }

    // Puts the menu straight under the scene root and not inside the loaded scene. The dialog is
    // neither open nor filled yet: the caller opens it and then calls Init.
    PlayingBackMenuController& AddMenu() {
        platform::Element* element =
            app.App().Layouts().Instantiate("PlayingBackMenuDialog", app.App().SceneRoot());
        return Game::Dialog::BaseDialog::Create<PlayingBackMenuController>(*element, shell.Services());
    }
    platform::Toggle* ToggleNamed(const char* name) {
        return app.Find(name)->GetComponent<platform::Toggle>();
    }
    // Counts every click started since the app began, leaving out Stop entries, which may name the
    // same clip. The total is never reset, so tests compare two readings.
    int Clicks() {
        int count = 0;
        for (const auto& event : app.Driver().Sounds()) {
            count += event.kind != platform::HeadlessDriver::SoundKind::Stop &&
                     event.clipPath.find("ButtonClick") != std::string::npos;
        }
        return count;
    }

    // Declared before the shell, which is built from it; members are destroyed in reverse, so the
    // shell goes while its app still exists.
    platform::HeadlessApp app;
    Game::AppShell shell;
};

TEST_F(Shell, ASceneChangeCoversTheViewAndBlocksBackUntilTheLoaderHides) {
    auto* loader = Game::SceneLoaderController::Instance();
    ASSERT_NE(loader, nullptr);
    bool loaded = false;
    double loadedAt = 0.0;
    // Kept only to compare addresses after the change; it must not be followed, since the old
    // scene may be gone by then.
    platform::Element* oldScene = app.App().Scenes().ActiveScene();
    const double start = app.Time();
    shell.Manager().LoadScene("MainScene", [&] {
        loaded = true;
        // The time is taken inside the callback, so it is the moment of the call and not that of
        // the later check.
        loadedAt = app.Time();
    });
    // Both hold without a single frame having run, so no press can slip in between the request and
    // the cover.
    EXPECT_FALSE(shell.Services().Screens().HandleBackButtonResponse);
    EXPECT_TRUE(loader->Overlay()->IsActiveSelf());

    app.Advance(0.3);
    EXPECT_FALSE(loader->Loader()->IsActiveSelf());
    app.Advance(0.2);
    EXPECT_TRUE(loader->Loader()->IsActiveSelf());  // 0.4 s after the start

    // Back is ignored for as long as the cover stays.
    int backs = 0;
    shell.Manager().OnlySingleScreen = [&] { ++backs; };
    ASSERT_TRUE(app.AdvanceUntil([&] { return shell.Services().Screens().HandleBackButtonResponse; }, 5.0));
    EXPECT_GE(app.Time() - start, 1.3);
    EXPECT_FALSE(loader->Loader()->IsActiveSelf());
    // By the time Back answers again the new scene is already active, although the overlay is
    // still to go and the callback still to come.
    EXPECT_NE(app.App().Scenes().ActiveScene(), oldScene);

    ASSERT_TRUE(app.AdvanceUntil([&] { return loaded; }, 5.0));
    EXPECT_GE(loadedAt - start, 2.3);
    EXPECT_FALSE(loader->Overlay()->IsActiveSelf());
    app.PressBack();
    app.RunFrames(2);
    EXPECT_EQ(backs, 0);  // the new scene's controller replaced the action
}

TEST_F(Shell, BackDuringASceneChangeIsIgnored) {
    auto& menu = AddMenu();
    shell.Services().Screens().OpenDialog(&menu);
    // Half a second into the reload lies well before the 1.3 s at which Back can answer again, so
    // the press must leave the open menu on the stack.
    shell.Manager().ReloadCurrentScene();
    app.Advance(0.5);
    app.PressBack();
    app.RunFrames(2);
    EXPECT_TRUE(menu.IsOpened());
    EXPECT_EQ(shell.Services().Screens().StackSize(), 1u);
}

TEST_F(Shell, TheUserNameDefaultsToGuest) {
    EXPECT_EQ(shell.Manager().GetUserName(), "Guest");
    Game::LocalDataPreferenceManager::SetString("UserName", "Ada");
    // The second call sees the new value at once, so the name is read from the preferences on each
    // call and not kept by the manager.
    EXPECT_EQ(shell.Manager().GetUserName(), "Ada");
}

TEST_F(Shell, TheMenuShowsTheStoredValuesWithoutRaisingAnything) {
    auto& menu = AddMenu();
    int actions = 0;
    menu.ActionToggleAutoPassChanged = [&](bool) { ++actions; };
    menu.ActionToggleSoundsChanged = [&](bool) { ++actions; };
    menu.ActionSpeedChanged = [&](const std::string&) { ++actions; };
    menu.ActionBackGroundChanged = [&](const std::string&) { ++actions; };
    shell.Services().Screens().OpenDialog(&menu);
    // Read after the dialog has opened, so a sound of the opening itself would not be counted
    // against Init.
    const int clicks = Clicks();
    // The first argument reaches ToggleAutoPass and the third ToggleSounds; "s" selects the slow
    // speed and its title. Setting the switches must stay silent, or each opening of the menu
    // would look like a change by the player.
    menu.Init(false, true, false, true, true, "blue", "s");
    app.RunFrames(1);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_FALSE(ToggleNamed("ToggleAutoPass")->IsOn());
    EXPECT_FALSE(ToggleNamed("ToggleSounds")->IsOn());
    EXPECT_TRUE(ToggleNamed("ToggleSpeedSlow")->IsOn());
    EXPECT_FALSE(ToggleNamed("ToggleSpeedMedium")->IsOn());
    EXPECT_TRUE(ToggleNamed("ToggleBackgroundBlue")->IsOn());
    EXPECT_FALSE(ToggleNamed("ToggleBackgroundRed")->IsOn());
    EXPECT_EQ(app.Find("TitleGameSpeed")->GetComponent<platform::Text>()->GetText(), "Game Speed (Slow)");
    for (const auto& event : Game::AnalyticsManager::Recorded()) {
        EXPECT_NE(event.name, "PLAYING_SETTING");
    }
}

// Each change goes to the table's action first, then the menu's side stores it.
TEST_F(Shell, MenuChangesGoToTheTableThenAreStored) {
    auto& menu = AddMenu();
    using Prefs = Game::LocalDataPreferenceManager;
    // Each action notes the stored value at the moment it is called. An old value in the note
    // proves that the table heard of the change before it was stored.
    std::vector<std::string> heard;
    menu.ActionToggleAutoPassChanged = [&](bool on) {
        heard.push_back(std::string(on ? "autopass on" : "autopass off") + " (stored " +
                        (Prefs::GetBool("AutoPass", true) ? "on" : "off") + ")");
    };
    menu.ActionSpeedChanged = [&](const std::string& speed) {
        heard.push_back("speed " + speed + " (stored " + Prefs::GetString("GameSpeed", "unset") + ")");
    };
    menu.ActionBackGroundChanged = [&](const std::string& colour) {
        heard.push_back("colour " + colour + " (stored " + Prefs::GetString("backgroundColor", "unset") +
                        ")");
    };
    shell.Services().Screens().OpenDialog(&menu);
    menu.Init(true, true, true, true, true, "red", "m");

    const int clicks = Clicks();
    EXPECT_TRUE(app.Tap("ToggleSpeedFast"));
    EXPECT_EQ(Clicks() - clicks, 2);  // Medium turning off, Fast turning on
    EXPECT_TRUE(app.Tap("ToggleAutoPass"));
    EXPECT_TRUE(app.Tap("ToggleBackgroundPurple"));

    // The speed is passed as the one-letter code that is also stored, while the analytics event
    // below carries the whole word: "f" against "FAST".
    EXPECT_EQ(heard, (std::vector<std::string>{"speed f (stored unset)", "autopass off (stored on)",
                                               "colour purple (stored unset)"}));
    EXPECT_EQ(app.Find("TitleGameSpeed")->GetComponent<platform::Text>()->GetText(), "Game Speed (Fast)");
    using P = Game::AnalyticsParameter;
    // Other events, such as those of the dialog opening, are recorded too, so only the setting
    // events are compared, in the order of the taps.
    std::vector<Game::AnalyticsEvent> settings;
    for (const auto& event : Game::AnalyticsManager::Recorded()) {
        if (event.name == "PLAYING_SETTING")
            settings.push_back(event);
    }
    const std::vector<Game::AnalyticsEvent> expected = {
        {"PLAYING_SETTING", {P{"Speed Changed", std::string("FAST")}}},
        {"PLAYING_SETTING", {P{"Auto Pass", std::string("false")}}},
        {"PLAYING_SETTING", {P{"Color Changed", std::string("PURPLE")}}},
    };
    EXPECT_EQ(settings, expected);
    EXPECT_FALSE(Prefs::GetBool("AutoPass", true));
    EXPECT_EQ(Prefs::GetString("GameSpeed", "unset"), "f");
    EXPECT_EQ(Prefs::GetString("backgroundColor", "unset"), "purple");
}

// Every switch reports its own name with the new state in lower case, and the
// three buttons report theirs; leaving is the table's "PLAYING" event.
TEST_F(Shell, EachMenuSwitchAndButtonLogsItsOwnEvent) {
    auto& menu = AddMenu();
    shell.Services().Screens().OpenDialog(&menu);
    menu.Init(true, true, true, true, true, "red", "m");
    Game::AnalyticsManager::ClearRecorded();
    // The leave button comes last because it closes the menu, and nothing after it could be
    // tapped.
    for (const char* name :
         {"ToggleAutoPass", "ToggleShowHints", "ToggleSounds", "ToggleVibrations", "ToggleNotification",
          "ButtonFeedBack", "ButtonPrivacyAndPolicy", "ButtonLeavePlaying"}) {
        EXPECT_TRUE(app.Tap(name)) << name;
    }
    using P = Game::AnalyticsParameter;
    std::vector<Game::AnalyticsEvent> logged;
    for (const auto& event : Game::AnalyticsManager::Recorded()) {
        // The dialog's own events are left out; everything else must match exactly, so an extra
        // event fails the test as a missing one does.
        if (event.name != "DIALOG_EVENT")
            logged.push_back(event);
    }
    const std::vector<Game::AnalyticsEvent> expected = {
        {"PLAYING_SETTING", {P{"Auto Pass", std::string("false")}}},
        {"PLAYING_SETTING", {P{"Show Hint", std::string("false")}}},
        {"PLAYING_SETTING", {P{"Sound", std::string("false")}}},
        {"PLAYING_SETTING", {P{"Vibration", std::string("false")}}},
        {"PLAYING_SETTING", {P{"Notification", std::string("false")}}},
        {"FeedBack Clicked", {}},
        {"Privacy Policy Clicked", {}},
        {"PLAYING", {P{"ClOSED", std::string("Leave Clicked")}}},
    };
    EXPECT_EQ(logged, expected);
}

TEST_F(Shell, BackClosesTheMenuWithOneClickAndLeaveClosesBeforeLeaving) {
    auto& menu = AddMenu();
    shell.Services().Screens().OpenDialog(&menu);
    menu.Init(true, true, true, true, true, "red", "m");
    int clicks = Clicks();
    app.PressBack();
    app.RunFrames(2);
    EXPECT_EQ(Clicks() - clicks, 1);
    EXPECT_EQ(shell.Services().Screens().StackSize(), 0u);
    EXPECT_FALSE(menu.Owner().IsActiveSelf());

    // Starts as true, so the test also fails when the leave action is never called.
    bool openWhenLeaving = true;
    menu.ActionLeaveButtonClicked = [&] { openWhenLeaving = menu.IsOpened(); };
    shell.Services().Screens().OpenDialog(&menu);
    // Filled again after the second opening, in the same order as the first time.
    menu.Init(true, true, true, true, true, "red", "m");
    EXPECT_TRUE(app.Tap("ButtonLeavePlaying"));
    EXPECT_FALSE(openWhenLeaving);
}

TEST_F(Shell, TheFeedbackMailCarriesTheProductLine) {
    // The three %0A are line breaks that leave room for the player's words above the product line.
    // In the body each space becomes %20, while letters, dots and hyphens stay as they are.
    EXPECT_EQ(PlayingBackMenuController::FeedbackMailAddress("help@example.org", "Pellmara", "0.1.0"),
              "mailto:help@example.org?subject=Pellmara - 0.1.0&body=%0A%0A%0APellmara%20-%200.1.0");
    EXPECT_EQ(PlayingBackMenuController::EscapeURL("a+b c&d"), "a%2Bb%20c%26d");

    auto& menu = AddMenu();
    shell.Services().Screens().OpenDialog(&menu);
    menu.Init(true, true, true, true, true, "red", "m");
    EXPECT_TRUE(app.Tap("ButtonFeedBack"));
    ASSERT_EQ(app.Driver().OpenedUrls().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // address begins with the scheme.
    EXPECT_EQ(app.Driver().OpenedUrls()[0].rfind("mailto:", 0), 0u);
    EXPECT_NE(app.Driver().OpenedUrls()[0].find("&body=%0A%0A%0A"), std::string::npos);
}

// The first manager keeps both static instances, the class's own and the interface's, when another
// one is built on the same services.
TEST_F(Shell, ASecondManagerStaysInert) {
    Game::GameManager second(shell.Services());
    EXPECT_EQ(Game::GameManager::Instance(), &shell.Manager());
    EXPECT_EQ(Game::IGameManager::Instance(), &shell.Manager());
}

}  // namespace
