/*
 * Checks how the daily reminders are scheduled, replaced, switched off and worded. A new manager
 * is built for nearly every call, while the scheduler, the clock and the setting live in the
 * fixture, so what one start leaves behind is seen by the next, as with real restarts. Results are
 * read from the scheduler, the log and the crash spool.
 */
#include "services/DailyNotificationManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/files/FileUtil.h"
#include "tests/common/LogCapture.h"
#include "tests/support/TestFiles.h"

namespace {

using Game::DailyNotificationManager;
using Game::Testing::LogCapture;
using std::chrono::hours;

const std::string COMPLETE = "DailyNotificationManager => InitNotificationChannnel => Complete...";

class DailyNotificationManagerTest : public ::testing::Test {
protected:
    // The lambdas read the fixture's members when they are called, so a test can change the
    // setting or move the clock between two starts.
    DailyNotificationManager Manager() {
        return DailyNotificationManager(
            scheduler, &crash, [this] { return notificationsOn; }, "Pellmara", [this] { return now; });
    }

    TestSupport::TempFolder folder;
    platform::ReminderScheduler scheduler{folder.Path(), nullptr};
    platform::MainThreadQueue queue;
    platform::HttpClient http{queue};
    platform::AnalyticsSpool spool{http, folder.Path(), ""};
    Game::CrashReportManager crash{spool, true};
    bool notificationsOn = true;
    // A fixed time instead of the real clock lets the fire times be compared exactly.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::from_time_t(1798113600);
};

TEST_F(DailyNotificationManagerTest, TwoRemindersAreScheduledTheOneAtEighteenHoursSecond) {
    LogCapture log;
    Manager().InitNotificationChannnel();
    const auto& reminders = scheduler.Scheduled();
    ASSERT_EQ(reminders.size(), 2u);
    // The list keeps the order of scheduling, not of firing: the 24 hour reminder comes first
    // although the 18 hour one fires earlier.
    EXPECT_EQ(reminders[0].fireTime, now + hours(24));
    EXPECT_EQ(reminders[1].fireTime, now + hours(18));
    const auto texts = Manager().GetNotificationList();
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Forgot something! Play Pellmara now to bit artificial intelligence(AI).",
                         "Are you bored! Play Pellmara now.",
                         "You haven't shown your skill to Computer. Would you like to do it now?"}));
    for (const auto& reminder : reminders) {
        EXPECT_EQ(reminder.channel, "notification_simple");
        EXPECT_EQ(reminder.title, "Pellmara");
        EXPECT_EQ(reminder.smallIcon, "smaller");
        EXPECT_EQ(reminder.largeIcon, "larger");
        // The text is picked at random, so only its membership in the list can be checked.
        EXPECT_NE(std::find(texts.begin(), texts.end(), reminder.text), texts.end()) << reminder.text;
    }
    ASSERT_EQ(scheduler.Channels().size(), 1u);
    EXPECT_EQ(scheduler.Channels()[0].name, "Default Channel");
    EXPECT_EQ(scheduler.Channels()[0].description, "Simple Schedule notifications");
    EXPECT_TRUE(log.Contains("DailyNotificationManager => InitNotificationChannnel => called..."));
    EXPECT_TRUE(log.Contains(COMPLETE));
}

TEST_F(DailyNotificationManagerTest, EveryStartReplacesTheRemindersAndTheSettingOffLeavesNone) {
    Manager().InitNotificationChannnel();
    // With the clock moved, reminders kept from the first start would show as a count of four or
    // as fire times 40 minutes too early.
    now += std::chrono::minutes(40);
    Manager().InitNotificationChannnel();
    ASSERT_EQ(scheduler.Scheduled().size(), 2u);
    EXPECT_EQ(scheduler.Scheduled()[0].fireTime, now + hours(24));
    EXPECT_EQ(scheduler.Scheduled()[1].fireTime, now + hours(18));

    notificationsOn = false;
    LogCapture log;
    Manager().InitNotificationChannnel();
    EXPECT_TRUE(scheduler.Scheduled().empty());
    EXPECT_FALSE(log.Contains(COMPLETE));
    // A second scheduler opened on the same folder shows that the removal reached the disk and not
    // just the memory of the first.
    EXPECT_TRUE(platform::ReminderScheduler(folder.Path(), nullptr).Scheduled().empty());
}

TEST_F(DailyNotificationManagerTest, AFailureIsLoggedAndReportedAsAnException) {
    // A scheduler without a folder fails at the cancelling step, before anything is scheduled, so
    // the closing log line must be missing too.
    platform::ReminderScheduler nowhere("", nullptr);
    LogCapture log;
    DailyNotificationManager(
        nowhere, &crash, [] { return true; }, "Pellmara")
        .InitNotificationChannnel();
    EXPECT_TRUE(log.Contains("DailyNotificationManager => InitNotificationChannnel => e cannot cancel"));
    EXPECT_FALSE(log.Contains(COMPLETE));
    EXPECT_NE(platform::FileUtil::Read(folder / "crash.jsonl").value_or("").find("\"kind\":\"exception\""),
              std::string::npos);
}

TEST(DailyNotificationTextTest, EachTextIsChosenAtRandom) {
    // Neither the missing folder nor the null crash manager matters here, because only texts are
    // asked for.
    platform::ReminderScheduler scheduler("", nullptr);
    DailyNotificationManager manager(scheduler, nullptr, {}, "Pellmara");
    const auto texts = manager.GetNotificationList();
    std::set<std::string> seen;
    // If the three texts are equally likely, 200 draws miss one of them with a chance of about 3 *
    // (2/3)^200, far below any practical concern. Comparing whole sets also rejects a text outside
    // the list.
    for (int i = 0; i < 200; ++i) {
        seen.insert(manager.GetNotification());
    }
    EXPECT_EQ(seen, std::set<std::string>(texts.begin(), texts.end()));
}

}  // namespace
