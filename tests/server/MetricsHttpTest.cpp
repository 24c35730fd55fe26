// /api/metrics and /api/metrics.csv over real HTTP on both databases: the
// figures of what the game sent, the parameters refused, the CSV cells that a
// spreadsheet must not run, and the collector taking a batch sent twice.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>

#include "server/MetricTime.h"
#include "tests/server/BackendPerDatabase.h"

namespace {

using nlohmann::json;

// Sends a backend the reports and JSON lines of a game at chosen times and checks the figures that
// come back as JSON and CSV. At turns a day and an hour into milliseconds, used both for the times
// in the lines and for mNow, the clock the backend reads. Send insists on a 200, Get adds the
// token and Figures parses the answer. Reports carry no time of their own and ranges such as 7d
// name no dates, so mNow has to be set before each step. Play lays down the data of the first
// test; the others send their own.
constexpr const char* TOKEN = "metrics-token";
constexpr const char* FORM = "application/x-www-form-urlencoded";
constexpr const char* LINES = "application/x-ndjson";
// Counted in days from 1970-01-01, so that times DAY0 days give 1796083200000 ms.
constexpr std::int64_t DAY0 = 20788;  // 2026-12-01

// Day 0 is the first of December: At(0, 10, 30) is 2026-12-01T10:30:00.000Z, the crash time the
// first test expects.
std::int64_t At(std::int64_t day, std::int64_t hour, std::int64_t minute = 0) {
    return (DAY0 + day) * Server::MS_PER_DAY + hour * Server::MS_PER_HOUR + minute * 60000;
}

// The mode decides whether the device counts: with "DeveloperBuild" it is left out of the figures
// unless test_devices=1 is asked for.
std::string DeviceForm(const std::string& uid, const std::string& mode) {
    return "uid=" + uid + "&pkg=p&plateform=Android&install_source=&install_mode=" + mode +
           "&device_model=M&device_name=N&device_type=Handheld&language=English&is_mobile=True"
           "&screen_dimensions=1080X2340&screen_dpi=420";
}

// One line as the game's spool writes it, with everything a line may carry.
std::string Line(const std::string& id, const std::string& device, const std::string& version,
                 const std::string& session, std::int64_t ms, const std::string& rest) {
    // Nothing is escaped here, so each value must already be valid inside a JSON string. rest is
    // one or more whole members, without a comma in front or a closing brace.
    return "{\"time\":\"" + Server::TimeText(ms) + "\",\"id\":\"" + id + "\",\"device\":\"" + device +
           "\",\"version\":\"" + version + "\",\"session\":\"" + session + "\"," + rest + "}\n";
}

class MetricsHttpTest : public ServerTest::BackendPerDatabaseTest {
protected:
    void SetUp() override {
        Server::BackendSettings settings;
        settings.threads = 8;
        // The backend asks for the time through this callback on its own threads while the test
        // sets it, hence the atomic.
        StartBackend(Server::AdminAccess(TOKEN, false), settings, [this] { return mNow.load(); });
    }

    // A failed ASSERT ends only this helper; the test that called it runs on.
    void Send(const std::string& path, const std::string& body, const char* type = FORM) {
        auto result = mClient->Post(path.c_str(), body, type);
        ASSERT_TRUE(result) << path;
        ASSERT_EQ(result->status, 200) << path << " " << result->body;
    }
    httplib::Result Get(const std::string& target, bool withToken = true) {
        httplib::Headers headers;
        if (withToken) {
            headers.emplace("Authorization", std::string("Bearer ") + TOKEN);
        }
        return mClient->Get(target.c_str(), headers);
    }
    json Figures(const std::string& query) {
        auto result = Get("/api/metrics?" + query);
        EXPECT_TRUE(result && result->status == 200) << query << " " << (result ? result->body : "");
        // Parsing without exceptions: a body that is no JSON becomes a discarded value, and the
        // checks that follow fail instead of the test being thrown out.
        return result ? json::parse(result->body, nullptr, false) : json();
    }

    // Two players on two days and a development build.
    void Play() {
        mNow = At(0, 11);  // the lines come a little after they were written
        Send("/api/send_user_data", DeviceForm("a", "Store"));
        Send("/api/send_user_data", DeviceForm("t", "DeveloperBuild"));
        Send("/collect",
             Line("0000000000000000000000000000000a", "a", "0.1.0", "a1", At(0, 10),
                  R"("name":"PLAYING","params":[["event","Opened"]])") +
                 Line("0000000000000000000000000000000b", "a", "0.1.0", "a1", At(0, 10, 30),
                      R"("kind":"log","text":"Error on CanShowAd\nHTTP 500")") +
                 Line("0000000000000000000000000000000c", "t", "0.1.0", "t1", At(0, 10),
                      R"("name":"PLAYING","params":[["event","Opened"]])"),
             LINES);
        // The report names no version, yet the figures expect this game under 0.1.0. The lines
        // that name the version of device a are therefore sent first.
        Send("/api/game_played_event", "uid=a&pkg=p&won=True&round=3");
        Send("/api/game_played_event", "uid=t&pkg=p&won=True&round=3");
        Send("/api/ads_shown", "uid=a&pkg=p&placement_name=scoreboardInterstitial");
        Send("/api/ads_clicked", "uid=a&pkg=p&placement_name=scoreboardInterstitial");
        // The next day: a returns with a newer version and b appears for the first time, which
        // gives the retention and the second day's new device.
        mNow = At(1, 9);
        Send("/collect",
             Line("0000000000000000000000000000000d", "a", "0.2.0", "a2", At(1, 9),
                  R"("name":"PLAYING","params":[["event","Started"]])") +
                 Line("0000000000000000000000000000000e", "b", "0.2.0", "b1", At(1, 9),
                      R"("name":"SCREEN_EVENT","params":[["screen_name","Home"]])"),
             LINES);
        Send("/api/game_played_event", "uid=b&pkg=p&won=False&round=5");
        // Noon on the third of December, so both days asked about are complete.
        mNow = At(2, 12);
    }

    std::atomic<std::int64_t> mNow{At(0, 0)};
};

TEST_P(MetricsHttpTest, TheFiguresOfARangeAnswerAsJson) {
    Play();
    const auto figures = Figures("from=2026-12-01&to=2026-12-02");
    // Device t has a development build and is missing from the first day; the second day has a and
    // b.
    EXPECT_EQ(figures["active_devices"],
              json::parse(R"([{"day":"2026-12-01","devices":1},{"day":"2026-12-02","devices":2}])"));
    EXPECT_EQ(figures["new_devices"],
              json::parse(R"([{"day":"2026-12-01","devices":1},{"day":"2026-12-02","devices":1}])"));
    // The first day's newcomers are a alone, so one of one returned.
    EXPECT_EQ(figures["retention"][0]["d1"], 1.0);  // a came back the next day
    // Seven days on would be the eighth of December, which has not come yet on this clock: null
    // means not known, not zero.
    EXPECT_TRUE(figures["retention"][0]["d7"].is_null());
    EXPECT_EQ(figures["totals"]["active_devices"], 2);
    EXPECT_EQ(figures["versions"]["0.1.0"],
              json::parse(R"({"devices":1,"games":1,"crashes":1,"sessions":1,"events":1})"));
    // Device a counts under both versions, as it sent lines with each.
    EXPECT_EQ(figures["versions"]["0.2.0"]["devices"], 2);
    EXPECT_EQ(figures["versions"]["0.2.0"]["games"], 1);
    EXPECT_EQ(figures["games"]["total"], 2);
    EXPECT_EQ(figures["games"]["by_length"]["3"]["win_rate"], 1.0);
    EXPECT_EQ(figures["games"]["by_length"]["5"]["win_rate"], 0.0);
    // Null where no game was played, as against the 0.0 above for one game that was lost.
    EXPECT_TRUE(figures["games"]["by_length"]["4"]["win_rate"].is_null());
    const auto& ads = figures["ads"]["scoreboardInterstitial"];
    EXPECT_EQ(ads["shown"], 1);
    EXPECT_EQ(ads["click_through"], 1.0);
    EXPECT_TRUE(figures["ads"]["video"]["click_through"].is_null());
    ASSERT_EQ(figures["crash_groups"].size(), 1u);
    const auto& group = figures["crash_groups"][0];
    // The group is named by the first line of the text, while the sample keeps all of it.
    EXPECT_EQ(group["fingerprint"], "Error on CanShowAd");
    EXPECT_EQ(group["count"], 1);
    EXPECT_EQ(group["devices"], 1);
    EXPECT_EQ(group["first_seen"], "2026-12-01T10:30:00.000Z");
    EXPECT_EQ(group["last_seen"], "2026-12-01T10:30:00.000Z");
    EXPECT_EQ(group["versions"], json::parse(R"(["0.1.0"])"));
    EXPECT_EQ(group["sample"], "Error on CanShowAd\nHTTP 500");

    // The first day only: t now joins a, which makes two devices and two games. The game of b was
    // on the second day.
    const auto withTests = Figures("from=2026-12-01&to=2026-12-01&test_devices=1");
    EXPECT_EQ(withTests["active_devices"][0]["devices"], 2);
    EXPECT_EQ(withTests["games"]["total"], 2);
    // The days stay in the list, so the second one is still at index 1. The only crash was with
    // 0.1.0 and drops out.
    const auto oneVersion = Figures("from=2026-12-01&to=2026-12-02&version=0.2.0");
    EXPECT_EQ(oneVersion["active_devices"][1]["devices"], 2);
    EXPECT_EQ(oneVersion["crash_groups"].size(), 0u);
    // The values of an event's parameters are given for the event named in the query.
    const auto explorer = Figures("range=7d&event=SCREEN_EVENT");
    EXPECT_EQ(explorer["event_params"], json::parse(R"([{"param":"screen_name","value":"Home","count":1}])"));
    const auto day = Figures("range=24h");
    EXPECT_EQ(day["range"]["hourly"], true);
    // All 24 hours are listed, including those in which nobody played.
    EXPECT_EQ(day["active_devices_hourly"].size(), 24u);
}

TEST_P(MetricsHttpTest, BadParametersAndNoTokenAreRefused) {
    // Half a range, a day that does not exist, a range backwards, one of almost three years, a
    // named range mixed with dates, an unknown name, a name given twice and an empty event. None
    // may fall back to a default in silence.
    for (const char* query :
         {"from=2026-12-01", "to=2026-12-01", "from=2026-02-30&to=2026-03-01",
          "from=2026-12-02&to=2026-12-01", "from=2024-01-01&to=2026-12-01", "from=1.12.2026&to=2026-12-01",
          "range=2d", "range=7d&from=2026-12-01&to=2026-12-02", "version=0.1%20beta", "test_devices=yes",
          "colour=red", "range=7d&range=30d", "event="}) {
        auto result = Get(std::string("/api/metrics?") + query);
        ASSERT_TRUE(result) << query;
        EXPECT_EQ(result->status, 400) << query;
        const auto body = json::parse(result->body, nullptr, false);
        // The defaults are the wrong answers on purpose, so a missing member fails the check.
        EXPECT_EQ(body.value("success", true), false) << query;
        EXPECT_FALSE(body.value("error", "").empty()) << query;
    }
    for (const char* target :
         {"/api/metrics.csv?table=nothing", "/api/metrics.csv", "/api/metrics.csv?table=ads&range=1d"}) {
        auto result = Get(target);
        ASSERT_TRUE(result) << target;
        EXPECT_EQ(result->status, 400) << target;
    }
    // Both are good requests apart from the token, so 401 can have no other cause.
    for (const char* target : {"/api/metrics", "/api/metrics.csv?table=ads"}) {
        auto result = Get(target, false);
        ASSERT_TRUE(result) << target;
        EXPECT_EQ(result->status, 401) << target;
    }
}

TEST_P(MetricsHttpTest, EveryTableExportsAsCsvAndDeviceTextCannotRunAsAFormula) {
    mNow = At(0, 10);
    // The crash texts contain a bracket followed by a quote, which would end a plain raw string;
    // the delimiter j prevents that.
    Send("/collect",
         Line("00000000000000000000000000000001", "a", "0.1.0", "s", At(0, 10),
              R"j("kind":"log","text":"=HYPERLINK(\"http://evil.example\",\"x\")")j") +
             Line("00000000000000000000000000000002", "a", "0.1.0", "s", At(0, 10),
                  R"j("kind":"log","text":"@SUM(A1)")j") +
             Line("00000000000000000000000000000003", "a", "0.1.0", "s", At(0, 10),
                  R"("name":"+cmd|' /C calc'!A0","params":[["x","-2+3"]])"),
         LINES);
    auto result = Get("/api/metrics.csv?table=crash_groups&range=7d");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/csv; charset=utf-8");
    EXPECT_NE(result->get_header_value("Content-Disposition").find("attachment"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the header row comes first.
    EXPECT_EQ(
        result->body.rfind("fingerprint,kind,count,devices,first_seen,last_seen,versions,sample\r\n", 0), 0u);
    // An apostrophe in front makes a spreadsheet show the cell as text. The cell is then quoted
    // and each quote inside doubled, as CSV requires.
    EXPECT_NE(result->body.find("\"'=HYPERLINK(\"\"http://evil.example\"\",\"\"x\"\")\""), std::string::npos)
        << result->body;
    // Digits in a fingerprint become '#', so A1 reads A#. The apostrophe is still needed.
    EXPECT_NE(result->body.find("\"'@SUM(A#)\""), std::string::npos) << result->body;
    EXPECT_EQ(result->body.find(",=HYPERLINK"), std::string::npos);

    // The query names the event as it was sent, without an apostrophe: the prefix belongs to the
    // export and not to the stored name.
    auto events =
        Get("/api/metrics.csv?table=event_params&range=7d&event=%2Bcmd%7C%27%20%2FC%20calc%27%21A0");
    ASSERT_TRUE(events);
    EXPECT_EQ(events->body, "param,value,count\r\nx,\"'-2+3\",1\r\n");
    auto names = Get("/api/metrics.csv?table=events&range=7d");
    ASSERT_TRUE(names);
    EXPECT_EQ(names->body, "name,count\r\n\"'+cmd|' /C calc'!A0\",1\r\n");

    for (const char* table :
         {"active_devices", "active_devices_weekly", "active_devices_monthly", "new_devices", "retention",
          "series", "session_lengths", "games", "ads", "versions", "events"}) {
        auto csv = Get(std::string("/api/metrics.csv?range=7d&table=") + table);
        ASSERT_TRUE(csv) << table;
        EXPECT_EQ(csv->status, 200) << table;
        // Two line ends mean a header and at least one row.
        EXPECT_GE(std::count(csv->body.begin(), csv->body.end(), '\n'), 2) << table << ": a header and rows";
    }
}

TEST_P(MetricsHttpTest, TheCollectorTakesABatchSentTwiceOnce) {
    mNow = At(0, 10);
    // The same id in UUID form and in plain digits is one line.
    const std::string batch = Line("01234567-89AB-CDEF-0123-456789ABCDEF", "a", "0.1.0", "s", At(0, 10),
                                   R"("name":"PLAYING","params":[])") +
                              Line("0123456789abcdef0123456789abcdef", "a", "0.1.0", "s", At(0, 10),
                                   R"("name":"PLAYING","params":[])") +
                              "{\"time\":\"" + Server::TimeText(At(0, 10)) +
                              "\",\"name\":\"PLAYING\",\"params\":[]}\n";
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto result = mClient->Post("/collect", batch, LINES);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
        const auto body = json::parse(result->body);
        // Repeated lines count as accepted too, so a sender that tries again gets the same answer
        // and can drop its batch.
        EXPECT_EQ(body["accepted"], 3);
        // In the first round the second spelling of the id repeats the first. In the second round
        // both repeat the stored line, and only the line without an id is added again.
        EXPECT_EQ(body["duplicates"], attempt == 0 ? 1 : 2);
    }
    const auto figures = Figures("range=7d");
    EXPECT_EQ(figures["events"],
              json::parse(R"([{"name":"PLAYING","count":3}])"));  // one with id, two older ones
}

TEST_P(MetricsHttpTest, LinesMarkedAsFromATestDeviceCountOnlyWhenAskedFor) {
    mNow = At(0, 10);
    // As the game's spool writes them with --dev, before its device report has come.
    Send("/collect",
         "{\"time\":\"" + Server::TimeText(At(0, 9)) +
             "\",\"name\":\"PLAYING\",\"params\":[],\"id\":\"000000000000000000000000000000f1\","
             "\"device\":\"dev\",\"version\":\"0.1.0\",\"session\":\"s\",\"test\":true}\n"
             "{\"time\":\"" +
             Server::TimeText(At(0, 9)) +
             "\",\"kind\":\"log\",\"text\":\"boom\",\"id\":\"000000000000000000000000000000f2\","
             "\"device\":\"dev\",\"version\":\"0.1.0\",\"session\":\"s\",\"test\":true}\n",
         LINES);
    Send("/api/game_played_event",
         "uid=dev&pkg=p&won=True&round=3");  // the device is known as a test device now
    // No /api/send_user_data was posted for this device, so the mark on its lines is all there is
    // to go by, and it covers the later game report as well.
    const auto without = Figures("range=7d");
    EXPECT_EQ(without["totals"]["active_devices"], 0);
    EXPECT_EQ(without["events"].size(), 0u);
    EXPECT_EQ(without["crash_groups"].size(), 0u);
    EXPECT_EQ(without["games"]["total"], 0);
    // The same data with test devices included: everything was stored and only left out of the
    // figures above.
    const auto with = Figures("range=7d&test_devices=1");
    EXPECT_EQ(with["totals"]["active_devices"], 1);
    EXPECT_EQ(with["events"][0]["count"], 1);
    EXPECT_EQ(with["crash_groups"][0]["devices"], 1);
    EXPECT_EQ(with["games"]["total"], 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, MetricsHttpTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
