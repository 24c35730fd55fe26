/*
 * Runs the analytics spool against a collector on a local server and checks both what lies in its
 * files and what was received. Events go to analytics.jsonl and crash lines to crash.jsonl, and
 * both are uploaded in batches. The tests steer the collector with `accept` and `mode`, and move
 * the spool's clock through `now`, so back-off and quiet times pass without sleeping. The usual
 * order is to log, call WaitIdle, change the collector or the clock, then log again or call Pump,
 * and wait once more before looking at the results.
 */
#include "platform/standins/AnalyticsSpool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "platform/device/RandomIdHelper.h"
#include "platform/files/FileUtil.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TestFiles.h"

namespace {

using platform::AnalyticsSpool;

// Splits at line feeds. A last line without one still counts, and a final line feed adds no empty
// line: "A\nB" and "A\nB\n" both give A and B. For the unended "B", `end` is npos and substr cuts
// the overlong length to what is left.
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

// A file that cannot be read gives the same "" as an empty one, so tests that care about the
// difference ask FileUtil::Exists.
std::string FileText(const std::string& path) {
    return platform::FileUtil::Read(path).value_or("");
}

// The event names of the analytics lines in `text`, in order.
std::vector<std::string> EventNames(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& line : Lines(text)) {
        // With exceptions off, a broken line parses to a discarded value, which is no object. Cut
        // lines and crash lines, which have no name, are therefore passed over without failing the
        // test.
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.contains("name")) {
            names.push_back(json["name"].get<std::string>());
        }
    }
    return names;
}

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // The search goes on one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

using Names = std::vector<std::string>;

// The ids of the lines in `text`, in order; a line without one counts as "".
std::vector<std::string> Ids(const std::string& text) {
    std::vector<std::string> ids;
    for (const std::string& line : Lines(text)) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        ids.push_back(json.is_object() ? json.value("id", "") : "");
    }
    return ids;
}

// `lines` with each id of the form the spool makes (32 lower-case hex digits)
// written as "ID", and those ids added to `ids`.
std::vector<std::string> WithIdsTakenOut(std::vector<std::string> lines, std::vector<std::string>& ids) {
    // The raw string needs the delimiter `re` because the pattern itself contains a bracket
    // followed by a quote, which would end a plain one. An id of any other form is left in the
    // line, so the comparison with the expected text then fails.
    static const std::regex ID(R"re("id":"([0-9a-f]{32})")re");
    for (std::string& line : lines) {
        std::smatch found;
        if (std::regex_search(line, found, ID)) {
            // The match points into `line`, so the id is copied out and the new text fully built
            // before `line` is overwritten.
            ids.push_back(found[1]);
            line = found.prefix().str() + R"("id":"ID")" + found.suffix().str();
        }
    }
    return lines;
}

// How the test collector answers a batch.
enum class Collector {
    Accepts,
    Unavailable,  // 503 to everything
    // A line that is not a JSON object, or that holds "refuse-me", makes it
    // refuse the whole batch with 400, naming the line as our backend does, or not.
    NamesARefusedLine,
    // The 400 carries only plain text, so the spool has to find the bad line without help from the
    // reply.
    RefusesWithoutNaming,
    RefusesEverything,   // 400 to every batch, naming nothing
    FailsEvents,         // 503 to a batch of analytics events, crash lines are taken
    LosesTheFirstReply,  // takes every batch, but the first one's reply fails (503)
};

// The number (from 1) of the first line the strict collector will not take, or 0.
std::size_t FirstRefusedLine(const std::string& body) {
    const auto lines = Lines(body);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The count starts at 1 to match the line number in the reply and to leave 0 free for
        // "none": a good line followed by a cut one gives 2.
        const auto line = nlohmann::json::parse(lines[i], nullptr, false);
        if (!line.is_object() || lines[i].find("refuse-me") != std::string::npos) {
            return i + 1;
        }
    }
    return 0;
}

// Holds the collector, the clock and the settings a spool is made from. The server answers on a
// thread of its own, so the handler works under `mutex`; the tests change `accept`, `mode` and
// `batches` without it, which relies on no upload running at that moment.
class AnalyticsSpoolTest : public ::testing::Test {
protected:
    AnalyticsSpoolTest() {
        server.Routes().Post("/collect",
                             [this](const httplib::Request& request, httplib::Response& response) {
                                 const std::lock_guard lock(mutex);
                                 contentTypes.push_back(request.get_header_value("Content-Type"));
                                 // The batch is stored before Answer runs, because Answer tells
                                 // the first batch by batches.size() being 1.
                                 batches.push_back(request.body);
                                 Answer(request.body, response);
                             });
        server.Start();
    }

    // Under the mutex.
    void Answer(const std::string& body, httplib::Response& response) {
        // `accept` set to false wins over every mode, so a test can choose its mode early and
        // still have the first uploads fail.
        const Collector answer = accept ? mode : Collector::Unavailable;
        const std::size_t refused = FirstRefusedLine(body);
        if (answer == Collector::LosesTheFirstReply && batches.size() == 1) {
            // The body is kept although the reply says 503. The spool must offer the batch again,
            // and `received` then holds it twice.
            received += body;
            response.status = 503;
        } else if (answer == Collector::Unavailable ||
                   (answer == Collector::FailsEvents && body.find("\"name\":") != std::string::npos)) {
            response.status = 503;
        } else if (answer == Collector::RefusesEverything ||
                   (refused > 0 && answer == Collector::RefusesWithoutNaming)) {
            response.status = 400;
            response.set_content("Bad Request", "text/plain");
        } else if (refused > 0 && answer == Collector::NamesARefusedLine) {
            response.status = 400;
            const nlohmann::json reply{{"success", false},
                                       {"error", "line " + std::to_string(refused) + ": refused"}};
            response.set_content(reply.dump(), "application/json");
        } else {
            // Reached by whatever no branch above has answered. In the modes that do not look for
            // bad lines, a batch holding one is taken whole.
            received += body;
            response.set_content("ok", "text/plain");
        }
    }

    std::unique_ptr<AnalyticsSpool> Spool(const std::string& collector, std::size_t maxBytes = 1024 * 1024) {
        return SpoolIn(folder.Path(), collector, maxBytes);
    }
    std::unique_ptr<AnalyticsSpool> SpoolIn(const std::string& dataFolder, const std::string& collector,
                                            std::size_t maxBytes = 1024 * 1024) {
        // The clock reads `now` at each call, so moving `now` also moves the time of a spool that
        // already exists. It keeps `this`, so a spool must not outlive the fixture.
        return std::make_unique<AnalyticsSpool>(
            http, dataFolder, collector, stamp, [this] { return now; }, maxBytes);
    }
    std::string Received() {
        // Hands out a copy made under the lock, so the caller can go on reading while the server
        // adds more.
        const std::lock_guard lock(mutex);
        return received;
    }
    void ClearReceived() {
        const std::lock_guard lock(mutex);
        received.clear();
    }
    void WaitIdle(AnalyticsSpool& spool) {
        // The HTTP client was built on `queue`, so the queue has to be drained here for an upload
        // to come to its end. If that never happens, the test fails at this line.
        EXPECT_TRUE(TestSupport::DrainUntil(queue, [&] { return !spool.Uploading(); }));
    }

    // Must stay above `http`, which is built from it and has to be destroyed before it.
    platform::MainThreadQueue queue;
    platform::HttpClient http{queue};
    TestSupport::TempFolder folder;
    TestSupport::LocalServer server;
    // The last three digits are milliseconds and show up as ".123Z" in the expected lines. A time
    // on a whole second would not show whether they are written.
    AnalyticsSpool::TimePoint now = AnalyticsSpool::TimePoint(std::chrono::milliseconds(1798106400123));
    AnalyticsSpool::LineStamp stamp{"5be1d0c2a9f84e37b6c1d2e3f4a5b6c7", "1.2.3",
                                    "03d7aa41c0de4b1f9e8d7c6b5a493827"};
    std::mutex mutex;
    bool accept = true;
    Collector mode = Collector::Accepts;
    std::string received;
    std::vector<std::string> batches;
    std::vector<std::string> contentTypes;
};

TEST_F(AnalyticsSpoolTest, EventsAndCrashLinesAreWrittenAsJsonLinesInOrderEachWithItsIdAndTheStamp) {
    const std::string device = R"("device":"5be1d0c2a9f84e37b6c1d2e3f4a5b6c7")";
    const std::string version = R"("version":"1.2.3")";
    const std::string session = R"("session":"03d7aa41c0de4b1f9e8d7c6b5a493827")";
    // The lines are compared as text, so the order of the keys is part of what is checked: the id,
    // then device, version and session, and "test" last.
    const std::string given = "," + device + "," + version + "," + session;
    const struct {
        const char* name;
        AnalyticsSpool::LineStamp stamp;
        std::string after;  // what follows each line's id
    } cases[] = {
        {"a device", stamp, given},
        {"a test device", {stamp.device, stamp.version, stamp.session, true}, given + R"(,"test":true)"},
        {"no stamp given", {}, ""},
    };
    // Ids from all three cases go into one set. Each case writes three events and two crash lines,
    // so 15 must remain; a repeated id would leave fewer.
    std::set<std::string> allIds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempFolder data;
        // The table took its copies of `stamp` when it was built, so overwriting the member here
        // does not disturb the rows still to come.
        stamp = c.stamp;
        auto spool = SpoolIn(data.Path(), "");
        EXPECT_EQ(spool->CheckDependencies(), "Available");
        spool->LogEvent("PLAYING", {{"event", std::string("Opened")}});
        spool->LogEvent("CUSTOM_TABLE", {{"Round", std::int64_t{4}}});
        spool->LogEvent("FeedBack Clicked");
        spool->Log("Error on CanShowAd\nNetwork Error\n\"refused\"");
        spool->LogException("std::runtime_error: no channel");
        // Switching crash collection off must stop Log from writing. The exact comparison of
        // crash.jsonl with two lines further down proves it.
        spool->SetCrashCollectionEnabled(false);
        spool->Log("not kept");

        std::vector<std::string> ids;
        const std::string id = R"(,"id":"ID")" + c.after + "}";
        EXPECT_EQ(
            WithIdsTakenOut(Lines(FileText(data / "analytics.jsonl")), ids),
            (std::vector<std::string>{
                R"({"time":"2026-12-24T10:00:00.123Z","name":"PLAYING","params":[["event","Opened"]])" + id,
                R"({"time":"2026-12-24T10:00:00.123Z","name":"CUSTOM_TABLE","params":[["Round",4]])" + id,
                R"({"time":"2026-12-24T10:00:00.123Z","name":"FeedBack Clicked","params":[])" + id}));
        EXPECT_EQ(
            WithIdsTakenOut(Lines(FileText(data / "crash.jsonl")), ids),
            (std::vector<std::string>{
                R"({"time":"2026-12-24T10:00:00.123Z","kind":"log","text":"Error on CanShowAd\nNetwork Error\n\"refused\"")" +
                    id,
                R"({"time":"2026-12-24T10:00:00.123Z","kind":"exception","text":"std::runtime_error: no channel")" +
                    id}));
        allIds.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(allIds.size(), 3u * 5u) << "every line has an id of its own";
}

TEST_F(AnalyticsSpoolTest, AFullFileBecomesTheOldOneAndOnlyOneOldFileIsKept) {
    // A stamped line here takes about 207 bytes with its line feed, so a file of 300 bytes has
    // room for one. After twelve events E11 is in the current file and E10 in the old one.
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
    // The old file must end just before the current one begins: with one line in the current file
    // this looks for E10. The quotes in the search keep "E1" from matching "E11".
    EXPECT_NE(old.back().find("\"E" + std::to_string(11 - current.size()) + "\""), std::string::npos);
}

TEST_F(AnalyticsSpoolTest, LinesGoToTheCollectorInBatchesAndWhatIsRefusedIsOfferedAgain) {
    accept = false;
    auto spool = Spool(server.Url("/collect"));
    spool->LogEvent("A");
    // The refusal must have been handled before B is logged, since it is what starts the back-off
    // that B has to wait in.
    WaitIdle(*spool);
    spool->LogEvent("B");  // the retry is not due yet
    EXPECT_FALSE(spool->Uploading());
    EXPECT_EQ(Received(), "");

    accept = true;
    // Moves the clock just to the end of the first back-off. The next logged line then sets off
    // the upload itself, without Pump.
    now += AnalyticsSpool::FIRST_RETRY;
    spool->Log("crash line");
    WaitIdle(*spool);
    // The analytics file had the last try: the crash file goes first now.
    const auto lines = Lines(Received());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("crash line"), std::string::npos);
    EXPECT_NE(lines[1].find("\"A\""), std::string::npos);
    EXPECT_NE(lines[2].find("\"B\""), std::string::npos);
    EXPECT_EQ(contentTypes.back(), "application/x-ndjson");

    // Accepted lines are not sent again, not even by a later run.
    auto later = Spool(server.Url("/collect"));
    // The new spool works on the same folder, so it has to learn from the files that three lines
    // are already delivered. Sending them again would make more than four.
    later->LogEvent("C");
    WaitIdle(*later);
    const auto all = Lines(Received());
    ASSERT_EQ(all.size(), 4u);
    EXPECT_NE(all[3].find("\"C\""), std::string::npos);
    EXPECT_EQ(Lines(FileText(folder / "analytics.jsonl")).size(), 3u);  // the spool keeps its lines
}

TEST_F(AnalyticsSpoolTest, LinesOfARotatedFileThatWereNotAcceptedAreStillSent) {
    accept = false;
    auto spool = Spool(server.Url("/collect"), 1000);  // five lines a file
    // Eight lines of about 207 bytes come to some 1656: too much for one file of 1000, but within
    // what the current file and the single old file hold, so no line is lost to a second rotation.
    for (int i = 0; i < 8; ++i) {
        spool->LogEvent("E" + std::to_string(i));
        WaitIdle(*spool);
    }
    ASSERT_TRUE(platform::FileUtil::Exists(folder / "analytics.jsonl.1"));
    accept = true;
    // The longest back-off is over whatever number of failed tries the loop has added up.
    now += AnalyticsSpool::LONGEST_RETRY;
    spool->Pump();
    WaitIdle(*spool);
    const auto lines = Lines(Received());
    ASSERT_EQ(lines.size(), 8u);
    // The old file has to be sent before the current one, or E0 to E7 would not arrive in the
    // order they were logged.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find("\"E" + std::to_string(i) + "\""), std::string::npos) << lines[i];
    }
}

TEST_F(AnalyticsSpoolTest, ACutLineIsMendedAndSetAsideOnceAndTheLinesAroundItAreSent) {
    constexpr const char* CUT = R"({"time":"2026-12-24T10:00:00.123Z","na)";
    // The temporary spool is gone at the end of this statement, so the cut text below lands after
    // its finished line.
    Spool("")->LogEvent("A");
    {
        // The program was killed, or the disk filled, in the middle of a line.
        std::ofstream out(folder / "analytics.jsonl", std::ios::app | std::ios::binary);
        out << CUT;
    }
    mode = Collector::NamesARefusedLine;
    testing::internal::CaptureStderr();
    auto spool = Spool(server.Url("/collect"));
    spool->LogEvent("B");
    WaitIdle(*spool);
    // Lines logged soon after a batch wait for the quiet time to end; without this step C would
    // not be sent by the following WaitIdle.
    now += AnalyticsSpool::QUIET_TIME;
    spool->LogEvent("C");
    WaitIdle(*spool);
    const std::string errors = testing::internal::GetCapturedStderr();

    const auto lines = Lines(FileText(folder / "analytics.jsonl"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], CUT);  // the next event started a line of its own
    // EventNames would skip a cut line, but in this mode the collector turns down any batch that
    // holds one, so the three names mean that the line was left out.
    EXPECT_EQ(EventNames(Received()), (Names{"A", "B", "C"}));
    EXPECT_EQ(Lines(FileText(folder / "analytics.jsonl.rejected")), (Names{CUT}));
    // A single warning over two uploads: the one that brings C must not trip over the cut line
    // again.
    EXPECT_EQ(Occurrences(errors, "pellmara: warning:"), 1) << errors;
    EXPECT_NE(errors.find(folder / "analytics.jsonl.rejected"), std::string::npos) << errors;
}

TEST_F(AnalyticsSpoolTest, ALineTheCollectorRefusesIsLeftOutWhetherItsRefusalNamesItOrNot) {
    for (const Collector collectorMode : {Collector::NamesARefusedLine, Collector::RefusesWithoutNaming}) {
        SCOPED_TRACE(collectorMode == Collector::NamesARefusedLine ? "named" : "not named");
        TestSupport::TempFolder data;
        // `received` belongs to the fixture and lives through both rounds, while the data folder
        // is new in each.
        ClearReceived();
        accept = false;  // the lines gather into one batch
        auto spool = SpoolIn(data.Path(), server.Url("/collect"));
        for (const char* name : {"E1", "E2", "E3", "E4", "E5", "E6"}) {
            // E4 sits in the middle of the batch, so the lines on both sides of it must survive
            // the refusal.
            spool->LogEvent(name, {{"tag", std::string(name == std::string("E4") ? "refuse-me" : "fine")}});
        }
        spool->Log("crash after");
        WaitIdle(*spool);

        accept = true;
        mode = collectorMode;
        now += AnalyticsSpool::LONGEST_RETRY;
        spool->Pump();
        WaitIdle(*spool);
        EXPECT_EQ(EventNames(Received()), (Names{"E1", "E2", "E3", "E5", "E6"}));
        // The crash line lies in another file and must get through although an analytics line was
        // refused.
        EXPECT_NE(Received().find("crash after"), std::string::npos);
        const auto rejected = Lines(FileText(data / "analytics.jsonl.rejected"));
        ASSERT_EQ(rejected.size(), 1u);
        EXPECT_NE(rejected[0].find("refuse-me"), std::string::npos);
    }
}

TEST_F(AnalyticsSpoolTest, ACollectorThatRefusesEverythingGetsNoMoreThanOneLineSetAside) {
    accept = false;
    auto spool = Spool(server.Url("/collect"));
    for (const char* name : {"E1", "E2", "E3", "E4"}) {
        spool->LogEvent(name);
    }
    WaitIdle(*spool);
    accept = true;
    mode = Collector::RefusesEverything;
    now += AnalyticsSpool::LONGEST_RETRY;
    spool->Pump();
    WaitIdle(*spool);

    mode = Collector::Accepts;
    now += AnalyticsSpool::LONGEST_RETRY;
    spool->Pump();
    WaitIdle(*spool);
    // Only E1 was given up. If each refusal set another line aside, a collector with a fault of
    // its own would empty the whole spool into the rejected file.
    EXPECT_EQ(EventNames(Received()), (Names{"E2", "E3", "E4"}));
    EXPECT_EQ(EventNames(FileText(folder / "analytics.jsonl.rejected")), (Names{"E1"}));
}

TEST_F(AnalyticsSpoolTest, CrashLinesAreSentWhileTheAnalyticsAreRefused) {
    mode = Collector::FailsEvents;
    auto spool = Spool(server.Url("/collect"));
    spool->LogEvent("A");
    WaitIdle(*spool);
    spool->Log("crash line");
    // After the back-off Pump has both files to offer. The events fail again, and that must not
    // keep the crash line back.
    now += AnalyticsSpool::FIRST_RETRY;
    spool->Pump();
    WaitIdle(*spool);
    EXPECT_NE(Received().find("crash line"), std::string::npos);
}

// The collector took the batch but its reply was lost: the batch sent again
// carries the same ids, so the collector can count it once.
TEST_F(AnalyticsSpoolTest, ABatchSentAgainAfterALostReplyCarriesTheSameIds) {
    mode = Collector::LosesTheFirstReply;
    accept = false;  // the lines gather into one batch
    auto spool = Spool(server.Url("/collect"));
    for (const char* name : {"A", "B", "C"}) {
        spool->LogEvent(name);
    }
    WaitIdle(*spool);
    // Forgets the tries that failed while the lines gathered. The collector loses only the reply
    // to batch number one, so with older batches still listed the next would be accepted at once
    // and never sent twice.
    batches.clear();
    accept = true;
    now += AnalyticsSpool::LONGEST_RETRY;
    spool->Pump();
    WaitIdle(*spool);
    now += AnalyticsSpool::LONGEST_RETRY;
    spool->Pump();
    WaitIdle(*spool);

    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(EventNames(batches[0]), (Names{"A", "B", "C"}));
    const auto ids = Ids(batches[0]);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 3u);
    EXPECT_EQ(Ids(batches[1]), ids);
    // Both batches were taken in full, so the text of the second follows that of the first.
    EXPECT_EQ(Received(), batches[0] + batches[1]);
}

// Lines logged before the lines had ids (an older spool) go as they were written.
TEST_F(AnalyticsSpoolTest, LinesOfAnOlderSpoolWithoutIdsAreSentAsTheyAre) {
    const std::string oldEvent =
        R"({"time":"2026-12-24T10:00:00.123Z","name":"PLAYING","params":[["event","Opened"]]})";
    const std::string oldCrash =
        R"({"time":"2026-12-24T10:00:00.500Z","kind":"log","text":"Error on CanShowAd\n"})";
    // The stream is a temporary that closes at the end of the statement, so the line is in the
    // file before the spool is made.
    std::ofstream(folder / "analytics.jsonl", std::ios::binary) << oldEvent << '\n';
    std::ofstream(folder / "crash.jsonl", std::ios::binary) << oldCrash << '\n';
    auto spool = Spool(server.Url("/collect"));
    spool->LogEvent("NEW");
    WaitIdle(*spool);

    const auto lines = Lines(Received());
    ASSERT_EQ(lines.size(), 3u) << Received();
    // Compared as a whole: neither an id nor the stamp may be added to an old line. Nothing was
    // tried before, so the analytics file goes first and the old crash line comes last.
    EXPECT_EQ(lines[0], oldEvent);
    EXPECT_EQ(EventNames(lines[1]), (Names{"NEW"}));
    EXPECT_TRUE(platform::RandomIdHelper::IsId(Ids(lines[1])[0])) << lines[1];
    EXPECT_EQ(lines[2], oldCrash);
}

TEST_F(AnalyticsSpoolTest, ATimerOfItsOwnSendsWhatWaitsAndLateLinesKeepTheTimeTheyWereLogged) {
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
    auto spool = Spool(server.Url("/collect"));
    // Stores each request instead of running it, so the test sees the delay asked for and decides
    // itself when the timer goes off.
    spool->SetTimer([&](std::chrono::milliseconds delay, std::function<void()> work) {
        timers.emplace_back(delay, std::move(work));
    });
    const auto RunTimer = [&] {
        ASSERT_EQ(timers.size(), 1u);
        // The work is taken out and the list cleared before it runs, because running it may set
        // the next timer, which a later clear would throw away.
        auto work = std::move(timers.front().second);
        timers.clear();
        work();
        WaitIdle(*spool);
    };

    // Refused: the back-off's end wakes the upload, with no event after it.
    accept = false;
    spool->LogEvent("A");
    WaitIdle(*spool);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers.front().first, AnalyticsSpool::FIRST_RETRY);
    accept = true;
    now += AnalyticsSpool::FIRST_RETRY;
    RunTimer();
    EXPECT_EQ(EventNames(Received()), (Names{"A"}));

    // Logged in the quiet time after that batch: it waits for the quiet time's end.
    const auto loggedAt = now;
    spool->LogEvent("B");
    EXPECT_FALSE(spool->Uploading());
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers.front().first, AnalyticsSpool::QUIET_TIME);
    // With five minutes between logging and sending, a time taken at the upload would differ from
    // `loggedAt`.
    now += std::chrono::minutes(5);
    RunTimer();
    const auto lines = Lines(Received());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["time"], AnalyticsSpool::TimeText(loggedAt));
    EXPECT_TRUE(timers.empty());  // nothing waits: nothing to wake
}

TEST_F(AnalyticsSpoolTest, AFlushSendsWhatWaitsAtOnceAndWhatItCannotSendStaysSpooled) {
    {
        accept = false;
        auto spool = Spool(server.Url("/collect"));
        spool->LogEvent("A");
        WaitIdle(*spool);
        spool->Log("crash line");
        accept = true;
        spool->Flush(queue);  // the back-off is not waited for
        EXPECT_EQ(EventNames(Received()), (Names{"A"}));
        EXPECT_NE(Received().find("crash line"), std::string::npos);
    }
    TestSupport::SilentServer silent;
    {
        auto stuck = Spool(silent.Url("/collect"));
        stuck->LogEvent("B");
        // This server gives no answer, so the flush has to return after 200 ms with its upload
        // still open. B must then stay in the file for the next spool, which sends it before C.
        stuck->Flush(queue, std::chrono::milliseconds(200));
        EXPECT_TRUE(stuck->Uploading());
    }
    auto later = Spool(server.Url("/collect"));
    later->LogEvent("C");
    WaitIdle(*later);
    EXPECT_EQ(EventNames(Received()), (Names{"A", "B", "C"}));
}

TEST_F(AnalyticsSpoolTest, ASpoolFileThatCannotBeUsedIsSaidOnceAndLeftAsItIs) {
    const struct {
        const char* name;
        const char* file;
        bool folder;  // else it holds `content`
        const char* content;
    } cases[] = {
        {"the spool is a folder", "analytics.jsonl", true, ""},
        {"what was sent is a folder", "analytics.jsonl.sent", true, ""},
        {"what was sent is damaged", "analytics.jsonl.sent", false, "12 x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempFolder data;
        if (c.folder) {
            std::filesystem::create_directory(data / c.file);
        } else {
            std::ofstream(data / c.file) << c.content;
        }
        testing::internal::CaptureStderr();
        {
            // The block ends the spool before stderr is read, so a warning given on its way out
            // would be counted as well.
            auto spool = SpoolIn(data.Path(), server.Url("/collect"));
            for (const char* name : {"A", "B"}) {
                spool->LogEvent(name);
                // Without this step B could be held back by the quiet time, and the spool would
                // have no second occasion to repeat its warning.
                now += AnalyticsSpool::QUIET_TIME;
                WaitIdle(*spool);
            }
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Occurrences(errors, "pellmara: warning:"), 1) << errors;
        EXPECT_NE(errors.find(data / c.file), std::string::npos) << errors;
        EXPECT_EQ(std::filesystem::is_directory(data / c.file), c.folder);
    }
}

TEST(AnalyticsSpoolDependencyTest, WithoutADataFolderNothingIsWrittenAnywhere) {
    // Run where a stray relative file would show.
    TestSupport::TempFolder workingFolder;
    // The working folder belongs to the whole process, so it is put back before the temporary
    // folder goes away and other tests run.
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
