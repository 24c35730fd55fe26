// The start-up in the first scene: every step in its order, whatever the
// outside services answer, and always ending on the login screen.
#include <memory>

#include "platform/headless/LogRecorder.h"
#include "services/DailyReminders.h"
#include "services/StartupSteps.h"
#include "shell/LoginScreenController.h"
#include "tests/shell/AppFixture.h"
#include "tests/support/HangingCommand.h"
#include "tests/support/RecordingCommandRunner.h"
#include "timing/TimerHelper.h"

namespace {

using Game::Screen::LoginScreenController;
using ShellTesting::AppFixture;

// Start-up steps that note each call and answer the asynchronous steps
// half a second later, as a slow network would.
class RecordingStartup final : public Game::StartupSteps {
public:
    RecordingStartup(std::vector<std::string>& calls, const Game::TimerHelper& timers, bool servicesOk,
                     bool configOk)
        : mCalls(calls), mTimers(timers), mServicesOk(servicesOk), mConfigOk(configOk) {}

    bool ProbeReachability() override { return Note("probe", false); }
    void ScheduleReminders() override { Note("reminders", true); }
    void CheckServices(Done done) override { Answer("check", std::move(done), mServicesOk); }
    void SetUpRemoteConfig(Done done) override { Answer("config", std::move(done), mConfigOk); }
    void BuildBackendAddresses() override { Note("addresses", true); }
    void SendDeviceDetails() override { Note("device details", true); }
    void InitialiseAdvertising() override { Note("advertising", true); }

private:
    bool Note(const char* call, bool answer) {
        mCalls.emplace_back(call);
        return answer;
    }
    void Answer(const char* call, Done done, bool ok) {
        Note(call, ok);
        mTimers.CallAfterDelay(0.5f, [this, call, done = std::move(done), ok] {
            mCalls.push_back(std::string(call) + (ok ? " ok" : " failed"));
            done(ok);
        });
    }

    std::vector<std::string>& mCalls;
    const Game::TimerHelper& mTimers;
    bool mServicesOk;
    bool mConfigOk;
};

class StartupTest : public AppFixture {
protected:
    bool LoginOpen() { return TopAs<LoginScreenController>() != nullptr && Shown("LoginScreen"); }
};

// One app per case: the app manager is a single instance.
TEST(StartupOrderTest, EveryStepRunsInOrderAndTheLoginScreenOpensWhateverTheServicesAnswer) {
    const std::vector<std::string> tail = {"addresses", "device details", "advertising"};
    const struct {
        bool servicesOk, configOk;
        std::vector<std::string> awaited;
    } cases[] = {
        {true, true, {"check", "check ok", "config", "config ok"}},
        {true, false, {"check", "check ok", "config", "config failed"}},
        {false, true, {"check", "check failed"}},  // a failed check ends the data set-up early
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "services " << c.servicesOk << " config " << c.configOk);
        platform::HeadlessApp fresh;
        Game::AppShell freshShell(fresh.App());
        std::vector<std::string> calls;
        freshShell.Services().SetStartupSteps(std::make_unique<RecordingStartup>(
            calls, freshShell.Services().Timers(), c.servicesOk, c.configOk));
        fresh.App().Scenes().LoadSceneAsync("SplashScene");
        ASSERT_TRUE(fresh.AdvanceUntil([&] { return !calls.empty(); }, 1.0));
        // Nothing waits inside a call: the login screen is not open while the answers are due.
        EXPECT_EQ(calls, (std::vector<std::string>{"probe", "reminders", "check"}));
        EXPECT_EQ(freshShell.Services().Screens().Top(), nullptr);

        ASSERT_TRUE(
            fresh.AdvanceUntil([&] { return freshShell.Services().Screens().Top() != nullptr; }, 3.0));
        std::vector<std::string> expected = {"probe", "reminders"};
        expected.insert(expected.end(), c.awaited.begin(), c.awaited.end());
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(calls, expected);
        EXPECT_NE(dynamic_cast<LoginScreenController*>(freshShell.Services().Screens().Top()), nullptr);
        EXPECT_TRUE(fresh.Find("LoginScreen")->IsActiveInHierarchy());
    }
}

// The first frame is the splash alone: the start-up (its files, the login
// screen and its texts) begins with the next frame, so nothing of it holds the
// first picture.
TEST(StartupOrderTest, TheStartUpBeginsWithTheFrameAfterTheSplashIsDrawn) {
    platform::HeadlessApp fresh;
    Game::AppShell freshShell(fresh.App());
    std::vector<std::string> calls;
    freshShell.Services().SetStartupSteps(
        std::make_unique<RecordingStartup>(calls, freshShell.Services().Timers(), true, true));
    fresh.App().Scenes().LoadSceneAsync("SplashScene");
    ASSERT_TRUE(fresh.AdvanceUntil([&] { return fresh.Find("SplashScene") != nullptr; }, 1.0));
    EXPECT_EQ(fresh.App().RenderedFrames(), 1u);
    EXPECT_TRUE(calls.empty());
    fresh.RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"probe", "reminders", "check"}));
}

TEST_F(StartupTest, AnOfflineDeviceLogsTheProbeAndEndsOnTheLoginScreenOnALaterFrame) {
    platform::LogRecorder log;
    Load("SplashScene");
    EXPECT_TRUE(log.Contains("IsNetworkAvailable False"));
    EXPECT_TRUE(log.Contains("InitData..."));
    ASSERT_TRUE(app.AdvanceUntil([&] { return LoginOpen(); }, 1.0));
    for (const char* step : {"BuildBackendAddresses", "SendDeviceDetails", "InitialiseAdvertising"}) {
        EXPECT_TRUE(log.Contains(step)) << step;
    }
    // The offline steps' lines keep the title they were known by.
    EXPECT_TRUE(log.Contains("[OfflineStartupServices]\nBuildBackendAddresses=>no remote data"));
    // The start-up runs once: a second start of the first scene does not repeat it.
    log.Clear();
    Load("SplashScene");
    EXPECT_FALSE(log.Contains("IsNetworkAvailable"));
}

// The reminders are the device's: an offline start stops the session timers
// of earlier runs and schedules the two reminders anew.
TEST_F(StartupTest, AnOfflineStartSchedulesTheTwoRemindersAfterStoppingEarlierTimers) {
    auto runner = std::make_unique<TestSupport::RecordingCommandRunner>();
    const TestSupport::RecordingCommandRunner& timers = *runner;
    Services().Reminders().SetCommandRunner(std::move(runner));
    Load("SplashScene");
    ASSERT_TRUE(app.AdvanceUntil([&] { return LoginOpen(); }, 1.0));
    EXPECT_EQ(Services().Reminders().Scheduler().Scheduled().size(), 2u);
    ASSERT_TRUE(timers.WaitFor(3));
    const auto commands = timers.Commands();
    EXPECT_EQ(commands[0], platform::ReminderScheduler::StopArguments());
    EXPECT_EQ(commands[1][0], "systemd-run");
    EXPECT_EQ(commands[2][0], "systemd-run");
}

// The reminder commands run beside the game: when they hang, the start-up
// still reaches the login screen with none of them ended, and quitting
// leaves none of them behind.
TEST(StartupReminderCommandsTest, HangingCommandsNeitherHoldTheStartUpNorOutliveTheGame) {
    TestSupport::HangingCommand hanging;
    {
        platform::HeadlessApp fresh;
        Game::AppShell shell(fresh.App());
        auto runner = std::make_unique<TestSupport::HangingCommandRunner>(hanging);
        const TestSupport::HangingCommandRunner& commands = *runner;
        shell.Services().Reminders().SetCommandRunner(std::move(runner));
        fresh.App().Scenes().LoadSceneAsync("SplashScene");
        ASSERT_TRUE(fresh.AdvanceUntil(
            [&] { return dynamic_cast<LoginScreenController*>(shell.Services().Screens().Top()) != nullptr; },
            3.0));
        EXPECT_EQ(commands.Ended(), 0);
        EXPECT_EQ(shell.Services().Reminders().Scheduler().Scheduled().size(), 2u);
        ASSERT_TRUE(hanging.WaitForStarts(1));
    }
    EXPECT_TRUE(hanging.NoneLeft());
}

TEST_F(StartupTest, TheLoginScreenIsHiddenUntilTheStartUpOpensItAndBackCannotLeaveIt) {
    app.App().Scenes().LoadSceneAsync("SplashScene");
    ASSERT_TRUE(app.AdvanceUntil([&] { return app.Find("LoginScreen") != nullptr; }, 1.0));
    EXPECT_FALSE(Shown("LoginScreen"));
    ASSERT_TRUE(app.AdvanceUntil([&] { return LoginOpen(); }, 1.0));
    app.PressBack();
    app.RunFrames(2);
    EXPECT_TRUE(LoginOpen());
    EXPECT_EQ(Screens().StackSize(), 1u);
}

}  // namespace
