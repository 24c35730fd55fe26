/*
 * Runs the analytics and crash managers against spools in a temporary folder, then judges them by
 * the JSON lines on disk and by the captured log. Crash text goes from its manager straight to the
 * spool, whereas an analytics event is logged through a static call and reaches the spool only
 * while a delivery object lives. The recent list is separate from that delivery, so it also holds
 * events that were never delivered.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/files/FileUtil.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsSpoolDelivery.h"
#include "services/CrashReportManager.h"
#include "services/ServicesInitController.h"
#include "tests/common/LogCapture.h"
#include "tests/support/TestFiles.h"

namespace {

using Game::Testing::LogCapture;

std::string FileText(const std::string& path) {
    // A file that cannot be read gives an empty string, so a search in it fails as an ordinary
    // expectation and prints the text.
    return platform::FileUtil::Read(path).value_or("");
}

class AnalyticsAndCrashTest : public ::testing::Test {
protected:
    Game::AnalyticsManager analytics;
    platform::MainThreadQueue queue;
    // The order of these members matters: the client takes the queue, and the spool takes the
    // client and the folder, so each must be built before its user and destroyed after it.
    platform::HttpClient http{queue};
    TestSupport::TempFolder folder;
    platform::AnalyticsSpool spool{http, folder.Path(), ""};
};

TEST_F(AnalyticsAndCrashTest, TheCheckSwitchesCrashCollectionOnWhenTheServicesAreThere) {
    Game::CrashReportManager crash(spool, true);
    // Switched off first, so that the true value read after Init can only come from Init.
    spool.SetCrashCollectionEnabled(false);
    LogCapture log;
    Game::ServicesInitController services(spool, crash, true);
    bool done = false;
    services.Init([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(services.HasDefaultInstance());
    EXPECT_TRUE(spool.CrashCollectionEnabled());
    EXPECT_TRUE(log.Contains("Init called..."));
    ASSERT_TRUE(log.Contains("resolved all Zephrin dependencies: Available"));

    // The empty folder path makes this spool count as unavailable. The callback must still run, or
    // a start that waits for it would hang.
    platform::AnalyticsSpool nowhere(http, "", "");
    Game::CrashReportManager lost(nowhere, true);
    Game::ServicesInitController unavailable(nowhere, lost, true);
    done = false;
    unavailable.Init([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(unavailable.HasDefaultInstance());
    EXPECT_TRUE(log.Contains("Could not resolve all Zephrin dependencies: UnavailablePermission"));
}

TEST_F(AnalyticsAndCrashTest, CrashLinesAndExceptionsGoToTheCrashSpoolOnlyInAReleaseBuild) {
    Game::CrashReportManager crash(spool, true);
    crash.Log("Error on SendGamePlayedEvent\nNetwork Error\nrefused");
    crash.LogException(std::runtime_error("no channel"));
    const std::string text = FileText(folder / "crash.jsonl");
    // In this raw string \n is a backslash and an n: the real line breaks given to Log are
    // escaped, which keeps a record on one line.
    EXPECT_NE(text.find(R"("kind":"log","text":"Error on SendGamePlayedEvent\nNetwork Error\nrefused",)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("kind":"exception","text":"runtime_error: no channel",)"), std::string::npos)
        << text;

    // The flag is false here, and comparing with the whole earlier text shows any added byte.
    Game::CrashReportManager debug(spool, false);
    debug.Log("not kept");
    EXPECT_EQ(FileText(folder / "crash.jsonl"), text);
}

TEST_F(AnalyticsAndCrashTest, EventsAreDeliveredToTheSpoolInOrderWhileTheDeliveryLives) {
    LogCapture log;
    {
        Game::AnalyticsSpoolDelivery delivery(spool);
        Game::AnalyticsManager::LogEvent("PLAYING", {{"event", std::string("Opened")}});
        Game::AnalyticsManager::LogEvent("CUSTOM_TABLE", {{"Round", std::int64_t{4}}});
        Game::AnalyticsManager::LogEvent("Share Button Cliked");
    }
    // Logged once the delivery's scope has closed: absent from the spool, yet recorded, which
    // makes 3 + 1 = 4 events below.
    Game::AnalyticsManager::LogEvent("after");
    const std::string text = FileText(folder / "analytics.jsonl");
    const auto opened = text.find(R"("name":"PLAYING","params":[["event","Opened"]],)");
    const auto custom = text.find(R"("name":"CUSTOM_TABLE","params":[["Round",4]],)");
    const auto share = text.find(R"("name":"Share Button Cliked","params":[],)");
    ASSERT_NE(opened, std::string::npos) << text;
    ASSERT_NE(custom, std::string::npos) << text;
    ASSERT_NE(share, std::string::npos) << text;
    EXPECT_LT(opened, custom);
    EXPECT_LT(custom, share);
    EXPECT_EQ(text.find("after"), std::string::npos);
    EXPECT_EQ(Game::AnalyticsManager::Recorded().size(), 4u);

    EXPECT_TRUE(log.Contains(" ** Zephrin Analytics Manager **  LogEvent [Share Button Cliked]"));
    EXPECT_TRUE(log.Contains(
        " ** Zephrin Analytics Manager **  LogEvent [Parameter] [name:CUSTOM_TABLE ,parameters:"));
    EXPECT_TRUE(log.Contains("Round:4,"));
}

// A long run logs far more than the recent list holds: it keeps the newest, oldest first.
TEST_F(AnalyticsAndCrashTest, TheRecentListKeepsTheNewestEventsInTheirOrder) {
    constexpr std::size_t LIMIT = Game::AnalyticsManager::RECORD_LIMIT;
    // The values run from 0 to LIMIT + 9, so dropping the ten oldest leaves 10 at the front and
    // LIMIT + 9 at the back.
    for (std::size_t i = 0; i < LIMIT + 10; ++i) {
        Game::AnalyticsManager::LogEvent("E", {{"n", static_cast<std::int64_t>(i)}});
    }
    const auto& recorded = Game::AnalyticsManager::Recorded();
    ASSERT_EQ(recorded.size(), LIMIT);
    EXPECT_EQ(std::get<std::int64_t>(recorded.front().parameters.at(0).value), 10);
    EXPECT_EQ(std::get<std::int64_t>(recorded.back().parameters.at(0).value),
              static_cast<std::int64_t>(LIMIT + 9));
}

}  // namespace
