#include "platform/services/AnalyticsSpool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "platform/FileUtil.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TestFiles.h"

namespace {

using platform::AnalyticsSpool;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::string FileText(const std::string& path) {
    return platform::FileUtil::Read(path).value_or("");
}

class AnalyticsSpoolTest : public ::testing::Test {
protected:
    AnalyticsSpoolTest() {
        server.Routes().Post("/collect",
                             [this](const httplib::Request& request, httplib::Response& response) {
                                 const std::lock_guard lock(mutex);
                                 contentTypes.push_back(request.get_header_value("Content-Type"));
                                 if (accept) {
                                     received += request.body;
                                     response.set_content("ok", "text/plain");
                                 } else {
                                     response.status = 503;
                                 }
                             });
        server.Start();
    }

    std::unique_ptr<AnalyticsSpool> Spool(const std::string& collector, std::size_t maxBytes = 1024 * 1024) {
        return std::make_unique<AnalyticsSpool>(
            http, folder.Path(), collector, [this] { return now; }, maxBytes);
    }
    std::string Received() {
        const std::lock_guard lock(mutex);
        return received;
    }
    void WaitIdle(AnalyticsSpool& spool) {
        EXPECT_TRUE(TestSupport::DrainUntil(queue, [&] { return !spool.Uploading(); }));
    }

    platform::MainThreadQueue queue;
    platform::HttpClient http{queue};
    TestSupport::TempFolder folder;
    TestSupport::LocalServer server;
    AnalyticsSpool::TimePoint now = AnalyticsSpool::TimePoint(std::chrono::milliseconds(1798106400123));
    std::mutex mutex;
    bool accept = true;
    std::string received;
    std::vector<std::string> contentTypes;
};

TEST_F(AnalyticsSpoolTest, EventsAndCrashLinesAreWrittenAsJsonLinesInOrder) {
    auto spool = Spool("");
    EXPECT_EQ(spool->CheckDependencies(), "Available");
    spool->LogEvent("PLAYING", {{"event", std::string("Opened")}});
    spool->LogEvent("CUSTOM_TABLE", {{"Round", std::int64_t{4}}});
    spool->LogEvent("FeedBack Clicked");
    spool->Log("Error on CanShowAd\nNetwork Error\n\"refused\"");
    spool->LogException("std::runtime_error: no channel");
    spool->SetCrashCollectionEnabled(false);
    spool->Log("not kept");

    EXPECT_EQ(Lines(FileText(folder / "analytics.jsonl")),
              (std::vector<std::string>{
                  R"({"time":"2026-12-24T10:00:00.123Z","name":"PLAYING","params":[["event","Opened"]]})",
                  R"({"time":"2026-12-24T10:00:00.123Z","name":"CUSTOM_TABLE","params":[["Round",4]]})",
                  R"({"time":"2026-12-24T10:00:00.123Z","name":"FeedBack Clicked","params":[]})"}));
    EXPECT_EQ(
        Lines(FileText(folder / "crash.jsonl")),
        (std::vector<std::string>{
            R"({"time":"2026-12-24T10:00:00.123Z","kind":"log","text":"Error on CanShowAd\nNetwork Error\n\"refused\""})",
            R"({"time":"2026-12-24T10:00:00.123Z","kind":"exception","text":"std::runtime_error: no channel"})"}));
}

TEST_F(AnalyticsSpoolTest, AFullFileBecomesTheOldOneAndOnlyOneOldFileIsKept) {
    auto spool = Spool("", 300);
    for (int i = 0; i < 12; ++i) {
        spool->LogEvent("E" + std::to_string(i));
    }
    const auto current = Lines(FileText(folder / "analytics.jsonl"));
    const auto old = Lines(FileText(folder / "analytics.jsonl.1"));
    EXPECT_FALSE(platform::FileUtil::Exists(folder / "analytics.jsonl.1.1"));
    EXPECT_LE(FileText(folder / "analytics.jsonl").size(), 300u);
    EXPECT_LE(FileText(folder / "analytics.jsonl.1").size(), 300u);
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(old.empty());
    EXPECT_NE(current.back().find("\"E11\""), std::string::npos);
    EXPECT_NE(old.back().find("\"E" + std::to_string(11 - current.size()) + "\""), std::string::npos);
}

TEST_F(AnalyticsSpoolTest, LinesGoToTheCollectorInBatchesAndWhatIsRefusedIsOfferedAgain) {
    accept = false;
    auto spool = Spool(server.Url("/collect"));
    spool->LogEvent("A");
    WaitIdle(*spool);
    spool->LogEvent("B");  // the retry is not due yet
    EXPECT_FALSE(spool->Uploading());
    EXPECT_EQ(Received(), "");

    accept = true;
    now += AnalyticsSpool::FIRST_RETRY;
    spool->Log("crash line");
    WaitIdle(*spool);
    const auto lines = Lines(Received());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"A\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"B\""), std::string::npos);
    EXPECT_NE(lines[2].find("crash line"), std::string::npos);
    EXPECT_EQ(contentTypes.back(), "application/x-ndjson");

    // Accepted lines are not sent again, not even by a later run.
    auto later = Spool(server.Url("/collect"));
    later->LogEvent("C");
    WaitIdle(*later);
    const auto all = Lines(Received());
    ASSERT_EQ(all.size(), 4u);
    EXPECT_NE(all[3].find("\"C\""), std::string::npos);
    EXPECT_EQ(Lines(FileText(folder / "analytics.jsonl")).size(), 3u);  // the spool keeps its lines
}

TEST_F(AnalyticsSpoolTest, LinesOfARotatedFileThatWereNotAcceptedAreStillSent) {
    accept = false;
    auto spool = Spool(server.Url("/collect"), 300);
    for (int i = 0; i < 8; ++i) {
        spool->LogEvent("E" + std::to_string(i));
        WaitIdle(*spool);
    }
    ASSERT_TRUE(platform::FileUtil::Exists(folder / "analytics.jsonl.1"));
    accept = true;
    now += AnalyticsSpool::LONGEST_RETRY;
    spool->Pump();
    WaitIdle(*spool);
    const auto lines = Lines(Received());
    ASSERT_EQ(lines.size(), 8u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find("\"E" + std::to_string(i) + "\""), std::string::npos) << lines[i];
    }
}

TEST(AnalyticsSpoolDependencyTest, WithoutADataFolderNothingIsWrittenAnywhere) {
    // Run where a stray relative file would show.
    TestSupport::TempFolder workingFolder;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(workingFolder.Path());
    {
        platform::MainThreadQueue queue;
        platform::HttpClient http(queue);
        AnalyticsSpool spool(http, "", "");
        EXPECT_EQ(spool.CheckDependencies(), "UnavailablePermission");
        spool.LogEvent("nothing breaks");
        spool.Log("nor here");
    }
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_empty(workingFolder.Path()));
}

}  // namespace
