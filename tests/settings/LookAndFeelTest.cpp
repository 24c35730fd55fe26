/*
 * Covers what the player sees and feels of the settings: table colour, game speed, the measured
 * screen size and the fixed palette. Colour and speed are stored as short strings in the
 * preferences and translated when read, so the tests write raw strings to reach the fallbacks. A
 * colour change also logs an analytics event, which is read back from the recorded list.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessApp.h"
#include "platform/headless/LogRecorder.h"
#include "services/AnalyticsManager.h"
#include "settings/ColorManger.h"
#include "settings/GameSpeed.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/ScreenBackground.h"
#include "settings/ScreenLayoutDataController.h"
#include "timing/TimerHelper.h"

namespace Game {
namespace {

using P = LocalDataPreferenceManager;
using B = ScreenBackgroundPreferenceManager;

// Puts the preferences on this app's store and empties the recorded events, so that event counts
// start at zero. The store pointer is cleared before the app goes away.
class LookAndFeelTest : public ::testing::Test {
protected:
    LookAndFeelTest() {
        P::SetStore(&app.App().Preferences());
        AnalyticsManager::ClearRecorded();
    }
    ~LookAndFeelTest() override { P::SetStore(nullptr); }

    platform::HeadlessApp app;
    AnalyticsManager analytics;
};

TEST_F(LookAndFeelTest, FreshInstallIsRedAtMediumSpeed) {
    const auto backgrounds = ScreenBackgroundController::WithBakedBackgrounds();
    EXPECT_EQ(B::GetTableColor(), "red");
    EXPECT_EQ(backgrounds.GetBackgroundSprite(), "Backgrounds/red.png");
    EXPECT_EQ(GameSpeedPrefController::GetSpeedValue(), "m");
    EXPECT_FLOAT_EQ(GameSpeeds::Speed(), 0.6f);
    // A sprite path is just a string, so a missing image would otherwise go unnoticed until it was
    // drawn.
    for (const auto& item : backgrounds.Backgrounds()) {
        EXPECT_TRUE(app.App().GetResources().Exists(item.sprite)) << item.sprite;
    }
}

TEST_F(LookAndFeelTest, TheColourButtonCyclesThroughFourColoursAndReportsEach) {
    auto backgrounds = ScreenBackgroundController::WithBakedBackgrounds();
    std::vector<std::string> seen;
    // Starting from red, four presses give green, blue and purple and then wrap round to red.
    for (int i = 0; i < 4; ++i) {
        backgrounds.ChangeToNextBackground();
        seen.push_back(B::GetTableColor());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"green", "blue", "purple", "red"}));
    const auto& events = AnalyticsManager::Recorded();
    ASSERT_EQ(events.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events[i].name, "SCREEN_BACKGROUND");
        // The whole vector is compared, so the order of the parameters counts too: the colour
        // first, then the event.
        EXPECT_EQ(events[i].parameters,
                  (std::vector<AnalyticsParameter>{{"Color", seen[i]}, {"event", std::string("Changed")}}));
    }
}

TEST_F(LookAndFeelTest, AnUnknownStoredColourShowsNothingAndDoesNotCycle) {
    auto backgrounds = ScreenBackgroundController::WithBakedBackgrounds();
    // The stored names are lower case, so this matches no colour. There is then no current place
    // in the cycle to move on from: the button changes nothing and reports nothing.
    P::SetString(B::KeyBackgroundColor, "Red");  // case matters
    EXPECT_FALSE(backgrounds.GetBackgroundSprite().has_value());
    backgrounds.ChangeToNextBackground();
    EXPECT_EQ(B::GetTableColor(), "Red");
    EXPECT_TRUE(AnalyticsManager::Recorded().empty());
}

TEST_F(LookAndFeelTest, AColourWithoutItsItemFallsBackToTheFirstItem) {
    // Green stands first here, so a fallback to the first item can be told from one to the default
    // red.
    const ScreenBackgroundController backgrounds(
        {{EScreenBackgroundColor::GREEN, "g.png"}, {EScreenBackgroundColor::RED, "r.png"}});
    EXPECT_EQ(backgrounds.GetBackgroundByColor(EScreenBackgroundColor::BLUE).sprite, "g.png");
    EXPECT_EQ(backgrounds.GetBackgroundByColor(EScreenBackgroundColor::RED).sprite, "r.png");
}

TEST_F(LookAndFeelTest, SpeedValues) {
    struct Case {
        const char* stored;
        float speed;
    };
    // Only s, m and f have a speed of their own; anything else, even an empty string, plays at the
    // medium 0.6. The stored text itself stays as written and is not corrected.
    for (const Case c :
         {Case{"s", 1.0f}, Case{"m", 0.6f}, Case{"f", 0.3f}, Case{"x", 0.6f}, Case{"", 0.6f}}) {
        GameSpeedPrefController::SetSpeed(c.stored);
        EXPECT_EQ(P::GetString("GameSpeed", "?"), c.stored);
        EXPECT_FLOAT_EQ(GameSpeeds::Speed(), c.speed) << c.stored;
    }
}

TEST_F(LookAndFeelTest, TheScreenIsMeasuredOnceTwoSecondsAfterStart) {
    platform::LogRecorder log;
    TimerHelper timers(app.GetStage().GetClock());
    timers.SetPersistentHost(&app.App().PersistentRoot().AddChild("GameManager"));
    // The size is asked for through a function, so it is read when the timer fires and not when
    // the controller is built.
    ScreenLayoutDataController screen([this] { return app.Driver().GetDrawableSize(); });
    screen.Start(timers);
    app.Advance(1.9);
    EXPECT_EQ(screen.ScreenWidth, 0.0f);
    // The steps stop on either side of the two seconds: 1.9 is too early, 1.9 + 0.3 = 2.2 is past
    // it.
    app.Advance(0.3);
    EXPECT_EQ(screen.ScreenWidth, 1920.0f);
    EXPECT_EQ(screen.ScreenHeight, 1080.0f);
    EXPECT_TRUE(log.Contains("Screen Dimensions - 1920 X 1080"));
    app.Resize({1280, 720});
    // Three more seconds would be enough for a repeating two-second timer to pick up the new size.
    app.Advance(3.0);
    EXPECT_EQ(screen.ScreenWidth, 1920.0f) << "measured once per run";
}

TEST(ColorManger, Palette) {
    EXPECT_EQ(ColorManger::White, platform::Color::FromBytes(255, 255, 255, 1.0f));
    EXPECT_EQ(ColorManger::Blue, platform::Color::FromBytes(0, 0, 255, 1.0f));
    EXPECT_EQ(ColorManger::ScoreCardWinnerBlue, ColorManger::Blue);
    // The colour channels are bytes from 0 to 255, but the last argument is the opacity as a
    // fraction.
    EXPECT_EQ(ColorManger::CardHintYellow, platform::Color::FromBytes(255, 255, 0, 0.6f));
}

}  // namespace
}  // namespace Game
