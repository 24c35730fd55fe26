// Playing with the keyboard alone: every button of the login screen, the home
// screen and the alert is reached with Tab or the arrows and pressed with
// Enter, and the screen on top (a dialog, the advertisement) takes every key.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/elements/Renderer.h"
#include "platform/elements/Stage.h"
#include "platform/input/KeyboardFocus.h"
#include "platform/standins/HouseAds.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextInput.h"
#include "presentation/SimpleAlertDialogController.h"
#include "shell/HouseAdPresenter.h"
#include "shell/LoginScreenController.h"
#include "shell/StatisticsScreenController.h"
#include "shell/UserNameEntryDialogController.h"
#include "tests/shell/AppFixture.h"

namespace {

using Game::Dialog::SimpleAlertDialogController;
using Game::Dialog::StatisticsScreenController;
using Game::Dialog::UserNameEntryDialogController;
using platform::GameKey;
using ShellTesting::AppFixture;
using ShellTesting::Prefs;
using ShellTesting::TableAppFixture;

// Drives the shell with the keyboard and judges each press by the focused element's name, the
// dialog on top, the stored preferences or the reported events. The home and login tests load a
// scene, send keys through Press, which also runs frames, and then read the stage's KeyboardFocus.
// Focus carries over from one press to the next, so the order of presses matters: each expected
// name depends on where the earlier ones left it. The advertisement test runs on a table fixture
// instead and sends its keys straight to the app.
class KeyboardTest : public AppFixture {
protected:
    // The presses go in back to back and the two frames run once after the last, so no frame
    // separates repeated presses. Checks that follow see the state after those frames.
    void Press(GameKey key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            app.PressGameKey(key);
        }
        app.RunFrames(2);
    }
    std::string SceneName() { return app.App().Scenes().ActiveSceneName(); }
    platform::KeyboardFocus& Keys() { return app.GetStage().Keys(); }
    // Gives an empty string when nothing has the focus, so a comparison with a button's name fails
    // without touching a null element.
    std::string FocusedName() {
        platform::Element* focused = Keys().Focused();
        return focused != nullptr ? focused->Name() : "";
    }
};

TEST_F(KeyboardTest, TabAndEnterPressPlayOnTheLoginScreen) {
    Load("SplashScene");
    ASSERT_TRUE(
        app.AdvanceUntil([&] { return TopAs<Game::Screen::LoginScreenController>() != nullptr; }, 1.0));
    Press(GameKey::Tab);
    EXPECT_EQ(FocusedName(), "LoginButton");
    Press(GameKey::Enter);
    // The fallback is false, so a preference that was never written fails here too.
    EXPECT_TRUE(Prefs::GetBool(Prefs::KeyTermOfServicesAccepted, false));
    EXPECT_TRUE(app.AdvanceUntil([&] { return SceneName() == "MainScene"; }, 3.0));
}

TEST_F(KeyboardTest, TabReachesEveryHomeButtonInTurnAndShiftTabGoesBack) {
    LoadHome();
    const std::vector<std::string> buttons = {
        "ButtonStartGame",  "ButtonRestartGame", "ButtonCreateCustomTable",
        "ButtonStatistics", "ButtonHelp",        "ButtonInfo",
        "ButtonShare",      "ButtonRateUs",      "ButtonBackground"};
    std::vector<std::string> visited;
    // One press more than there are buttons: with nine names, i runs from 0 to 9, and the tenth
    // Tab shows the wrap to the first.
    for (std::size_t i = 0; i <= buttons.size(); ++i) {
        Press(GameKey::Tab);
        ASSERT_NE(FocusedName(), "") << "after " << i << " Tabs";
        visited.push_back(FocusedName());
    }
    // Leaves out the tenth entry, which is the wrap and is checked on its own below.
    EXPECT_EQ(std::vector<std::string>(visited.begin(), visited.end() - 1), buttons);
    EXPECT_EQ(visited.back(), buttons.front()) << "Tab comes round again";
    // The tenth Tab left the focus on the first button, so one step back has to wrap the other
    // way, to the last.
    Press(GameKey::BackTab);
    EXPECT_EQ(FocusedName(), buttons.back());
}

TEST_F(KeyboardTest, TheArrowsGoToTheNearestButtonTheirWayAndEnterPressesIt) {
    LoadHome();
    Press(GameKey::Down);  // the first key shows the focus on the first button
    EXPECT_EQ(FocusedName(), "ButtonStartGame");
    // Each step starts where the one before it landed, so a row cannot be moved or removed alone.
    // The last row must end on ButtonStatistics, because the Enter after the loop presses whatever
    // is focused and the test then expects the statistics dialog.
    const struct {
        GameKey key;
        const char* lands;
    } steps[] = {{GameKey::Right, "ButtonRestartGame"},
                 {GameKey::Left, "ButtonStartGame"},
                 {GameKey::Down, "ButtonCreateCustomTable"},
                 {GameKey::Down, "ButtonInfo"},
                 {GameKey::Left, "ButtonHelp"},
                 {GameKey::Left, "ButtonStatistics"},
                 {GameKey::Left, "ButtonStatistics"},  // nothing further that way
                 {GameKey::Up, "ButtonStartGame"},
                 {GameKey::Down, "ButtonCreateCustomTable"},
                 {GameKey::Down, "ButtonInfo"},
                 {GameKey::Left, "ButtonHelp"},
                 {GameKey::Left, "ButtonStatistics"}};
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(FocusedName(), step.lands);
    }
    Press(GameKey::Enter);
    ASSERT_NE(TopAs<StatisticsScreenController>(), nullptr);
    // The dialog takes the keys: Tab stays inside it.
    for (int i = 0; i < 4; ++i) {
        Press(GameKey::Tab);
        // Checked by ancestry and not by name, so the dialog's own stops may change without
        // breaking this.
        EXPECT_TRUE(app.Find("StatisticsDialog")->IsAncestorOf(*Keys().Focused())) << FocusedName();
    }
    app.PressBack();
    app.RunFrames(2);
    EXPECT_EQ(Screens().StackSize(), 0u);
    // Back on the home screen the focus comes back where it was.
    Press(GameKey::Tab);
    // This Tab does not step on to ButtonHelp: like the Down that began the test, the first key
    // shows the focus where it stands.
    EXPECT_EQ(FocusedName(), "ButtonStatistics");
}

// The ring: four gold bars framing the focused element, drawn after a key
// and gone once the pointer is pressed (which takes the focus away too).
TEST_F(KeyboardTest, TheFocusRingFramesTheFocusedButtonUntilThePointerIsPressed) {
    LoadHome();
    // Reads the rectangles of the last drawn frame, so frames must have run since the change being
    // checked.
    const auto goldBars = [this] {
        std::vector<platform::RectDraw> bars;
        for (const platform::RectDraw& rect : app.Driver().LastFrameRects()) {
            if (rect.color == platform::Renderer::FOCUS_RING_COLOR) {
                bars.push_back(rect);
            }
        }
        return bars;
    };
    // Also shows that nothing else on the home screen is drawn in the ring's colour, so the bars
    // counted after Tab are the ring's.
    EXPECT_TRUE(goldBars().empty());
    Press(GameKey::Tab);
    const auto bars = goldBars();
    ASSERT_EQ(bars.size(), 4u);
    // Starting values beyond any screen position, so the first bar replaces all four. The loop
    // then grows them to the box around all the bars.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const auto& bar : bars) {
        left = std::min(left, bar.topLeft.x);
        top = std::min(top, bar.topLeft.y);
        right = std::max(right, bar.topLeft.x + bar.size.x);
        bottom = std::max(bottom, bar.topLeft.y + bar.size.y);
    }
    // Start Game is 480 x 140 units, drawn at one pixel a unit here.
    const platform::PixelPoint centre = app.ScreenPointOf(*app.Find("ButtonStartGame"));
    // Half of 480 is 240 and half of 140 is 70, so each outer edge of the ring must lie outside
    // the button. The width check below keeps it under 520, less than 40 pixels for both sides
    // together.
    EXPECT_LT(left, centre.x - 240.0f);
    EXPECT_GT(right, centre.x + 240.0f);
    EXPECT_LT(top, centre.y - 70.0f);
    EXPECT_GT(bottom, centre.y + 70.0f);
    EXPECT_LT(right - left, 480.0f + 40.0f) << "close around it";

    app.TapAt({-900.0f, 450.0f});  // the felt, where nothing takes the tap
    app.RunFrames(2);
    EXPECT_TRUE(goldBars().empty());
    EXPECT_EQ(Keys().Focused(), nullptr);
}

// The name dialog of a first visit opens while the scene change still covers
// the view: the field has the focus all along and shows its caret.
TEST_F(KeyboardTest, TheNameFieldOpenedUnderTheSceneCoverShowsItsCaretAndTakesTyping) {
    Load("SplashScene");
    ASSERT_TRUE(
        app.AdvanceUntil([&] { return TopAs<Game::Screen::LoginScreenController>() != nullptr; }, 1.0));
    // Nothing has the focus yet, so the first Enter shows it on a button and the second presses
    // that button.
    Press(GameKey::Enter);
    Press(GameKey::Enter);
    ASSERT_TRUE(app.AdvanceUntil([&] { return TopAs<UserNameEntryDialogController>() != nullptr; }, 5.0));
    app.Advance(3.0);  // the cover is gone
    // The Value element holds the text as drawn, caret included, while the input's own GetText
    // gives the name without it.
    platform::Element* shown = app.Find("etName")->FindDescendant("Value");
    ASSERT_NE(shown, nullptr);
    auto* value = shown->GetComponent<platform::Text>();
    EXPECT_EQ(value->GetText(), "Guest|");
    app.Type("!");
    EXPECT_EQ(value->GetText(), "Guest!|");
}

TEST_F(KeyboardTest, InTheNameFieldCtrlASelectsTheNameAndTabGoesToOk) {
    LoadHome(0, false);  // the first visit asks for the name
    ASSERT_NE(TopAs<UserNameEntryDialogController>(), nullptr);
    auto& input = *app.Find("etName")->GetComponent<platform::TextInput>();
    ASSERT_TRUE(input.IsFocused());
    EXPECT_EQ(input.GetText(), "Guest");
    app.PressKey(platform::EditKey::SelectAll);
    // The shading is looked for among the last frame's rectangles, so a frame has to be drawn
    // after the selection is made.
    app.RunFrames(1);
    EXPECT_TRUE(input.AllSelected());
    bool shaded = false;
    for (const platform::RectDraw& rect : app.Driver().LastFrameRects()) {
        shaded |= rect.color == platform::TextInput::SELECTION_COLOR;
    }
    EXPECT_TRUE(shaded) << "the selection shows";
    app.Type("Ada");
    EXPECT_EQ(input.GetText(), "Ada") << "typing replaces the selection";
    app.PressKey(platform::EditKey::SelectAll);
    // With everything selected, one Backspace empties the field; without the selection "Ada" would
    // become "Ad".
    app.PressKey(platform::EditKey::Backspace);
    EXPECT_EQ(input.GetText(), "");
    app.Type("Mia");

    Press(GameKey::Tab);
    EXPECT_EQ(FocusedName(), "ButtonOK");
    EXPECT_FALSE(input.IsFocused()) << "typing stops while OK has the focus";
    Press(GameKey::BackTab);
    EXPECT_TRUE(input.IsFocused());
    // The focus went back to the field, so it must return to OK for Enter to press the button
    // itself.
    Press(GameKey::Tab);
    Press(GameKey::Enter);
    EXPECT_EQ(Prefs::GetString(Prefs::KeyUserName, ""), "Mia");
    EXPECT_EQ(Screens().StackSize(), 0u);
}

TEST_F(KeyboardTest, TheRatePromptTakesTheKeysAndEnterAnswersIt) {
    LoadHome(5);
    ASSERT_NE(TopAs<SimpleAlertDialogController>(), nullptr);
    // Only the shown buttons are stops, and back cannot close an alert.
    std::vector<std::string> stops;
    // Three buttons are shown, so the fourth Tab wraps and leaves the focus on ButtonLeft, where
    // the Right arrow further down starts.
    for (int i = 0; i < 4; ++i) {
        Press(GameKey::Tab);
        stops.push_back(FocusedName());
    }
    EXPECT_EQ(stops, (std::vector<std::string>{"ButtonLeft", "ButtonNeutral", "ButtonRight", "ButtonLeft"}));
    app.PressBack();
    app.RunFrames(2);
    ASSERT_NE(TopAs<SimpleAlertDialogController>(), nullptr);
    Press(GameKey::Right);
    Press(GameKey::Enter);
    EXPECT_EQ(Screens().StackSize(), 0u);
    const auto answers = EventsNamed("RATE_DIALOG");
    ASSERT_EQ(answers.size(), 1u);
    // Just the last parameter is compared; the ones before it are free to change.
    EXPECT_EQ(answers[0].parameters.back(), (Game::AnalyticsParameter{"Rated", std::string("No, Thanks")}));
    EXPECT_EQ(SceneName(), "MainScene") << "the home screen under it did not react";
}

class KeyboardTableTest : public TableAppFixture {};

TEST_F(KeyboardTableTest, TheAdvertisementTakesEveryKeyAndEnterOrEscapeCloseItOnceItsCloseButtonShows) {
    // Stored as false and read back below with true as the fallback, so both a flipped switch and
    // a lost value fail the check.
    Prefs::SetBool(Prefs::KeyAutoPass, false);
    Load("PlayingScene");
    app.Advance(6.0);  // dealt
    // One presenter serves both passes, so the second also shows that it can present again after
    // being closed.
    Game::HouseAdPresenter presenter(Services(), false);
    for (const bool withEscape : {false, true}) {
        SCOPED_TRACE(withEscape ? "Escape" : "Enter");
        // New for each pass, so the comparison at the end counts this showing's results alone.
        std::vector<platform::HouseAds::ShowResult> results;
        presenter.PresentFullScreen(
            "scoreboardInterstitial", false,
            [&](platform::HouseAds::ShowResult result) { results.push_back(result); });
        app.PressBack();
        app.RunFrames(2);
        EXPECT_EQ(Screens().StackSize(), 0u) << "no menu under the advertisement";
        for (int i = 0; i < 3; ++i) {
            app.PressGameKey(GameKey::Tab);
        }
        app.PressGameKey(GameKey::Enter);
        app.RunFrames(2);
        EXPECT_FALSE(Prefs::GetBool(Prefs::KeyAutoPass, true)) << "no switch flipped under it";
        EXPECT_NE(presenter.FullScreen(), nullptr) << "no close before its button shows";

        // The extra tenth of a second carries the clock past the moment the close button appears,
        // not just onto it.
        app.Advance(Game::HouseAdPresenter::CLOSE_AFTER_SECONDS + 0.1);
        if (withEscape) {
            app.PressBack();
        } else {
            app.PressGameKey(GameKey::Enter);
        }
        app.RunFrames(2);
        EXPECT_EQ(presenter.FullScreen(), nullptr);
        // Comparing the whole list requires exactly one result; a callback run twice would fail
        // here.
        EXPECT_EQ(results,
                  std::vector<platform::HouseAds::ShowResult>{platform::HouseAds::ShowResult::Skipped});
        EXPECT_EQ(Screens().StackSize(), 0u) << "the key that closed it went no further";
    }
}

}  // namespace
