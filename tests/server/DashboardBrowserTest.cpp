// The dashboard in a real headless Chromium: the page it renders after its
// script has run shows the figures that were sent, and the chart is drawn.
#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "server/MetricTime.h"
#include "tests/server/BackendPerDatabase.h"
#include "tests/server/DevToolsPipe.h"

namespace {

// The backend gets this fixed time as its clock, so hour labels, day counts and the ranges asked
// for come out the same on every run.
constexpr std::int64_t NOW =
    20811 * Server::MS_PER_DAY + 10 * Server::MS_PER_HOUR + 40 * 60000;  // 2026-12-24 10:40

// Only the device id and the install mode vary between devices. Both go into the form body without
// URL encoding, so they must be plain letters, digits or the like.
std::string DeviceForm(const std::string& uid, const std::string& mode) {
    return "uid=" + uid + "&pkg=p&plateform=Android&install_source=&install_mode=" + mode +
           "&device_model=M&device_name=N&device_type=Handheld&language=English&is_mobile=True"
           "&screen_dimensions=1080X2340&screen_dpi=420";
}

// Makes one newline-ended JSON line for /collect. The caller passes the event's own members in
// rest as raw JSON without outer braces, such as "name":"PLAYING", and they are joined to the
// common ones. The session is named after the device, so each device's lines share one session: a
// gives a-1.
std::string Line(int id, const std::string& device, std::int64_t ms, const std::string& rest) {
    // 32 hex digits and the terminating NUL. The id is padded with zeros, so id 6 becomes 31 zeros
    // and a 6.
    char hex[33];
    std::snprintf(hex, sizeof hex, "%032x", id);
    return "{\"time\":\"" + Server::TimeText(ms) + "\",\"id\":\"" + hex + "\",\"device\":\"" + device +
           "\",\"version\":\"0.1.0\",\"session\":\"" + device + "-1\"," + rest + "}\n";
}

// A backend with one hour of play (three devices, one a development build),
// its dashboard open in Chromium.
class DashboardBrowserTest : public ServerTest::BackendPerDatabaseTest {
protected:
    // Both skips come before anything is started, so a machine without Chromium or the chart
    // library starts no backend.
    void SetUp() override {
        if (!std::filesystem::exists("/usr/bin/chromium")) {
            GTEST_SKIP() << "Chromium is not installed (tools/setup.sh installs it)";
        }
        if (!std::filesystem::exists(Server::ChartLibrary::DEBIAN_FILE)) {
            GTEST_SKIP() << "Debian's libjs-chart.js is not installed (tools/setup.sh installs it)";
        }
        Server::BackendSettings settings;
        settings.threads = 8;
        settings.webRoot = mFolder.Path();  // the header then links to the web game
        // The browser in this fixture goes straight to the views without signing in, while the
        // sign-in test below passes false and has to give its token first.
        StartBackend(Server::AdminAccess("token", true), settings, [] { return NOW; });
        // A skip or fatal failure inside StartBackend only leaves that function. Without this
        // check the set-up would go on and send requests to a backend that may not be running.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        mBase = "http://127.0.0.1:" + std::to_string(mPort);
        PlayAnHour();
    }

    // The ASSERT ends only this helper, so a failed request does not stop the sends after it. The
    // fatal failure it records in SetUp still keeps the test body from running.
    void Send(const std::string& path, const std::string& body, const char* type = FORM) {
        auto result = mClient->Post(path.c_str(), body, type);
        ASSERT_TRUE(result && result->status == 200) << path << (result ? result->body : "");
    }
    // Sends the data all expected figures below are counted from, so a change here changes them
    // too. Devices a and b are ordinary installs, and dev is the development build that the
    // default view leaves out.
    void PlayAnHour() {
        Send("/api/send_user_data", DeviceForm("a", "Store"));
        Send("/api/send_user_data", DeviceForm("b", "Store"));
        Send("/api/send_user_data", DeviceForm("dev", "DeveloperBuild"));
        // The play starts at 10:05 and its last line is at 10:27, so all of it falls in the 10:00
        // hour, the last one on the 24-hour chart.
        const std::int64_t start = NOW - 35 * 60000;
        // The two exceptions differ only in a duration and an address, and the test expects one
        // group to count both devices. Their text holds an img tag, so a page that put it in as
        // markup would gain an image element. In the raw strings \n stays a JSON escape and does
        // not end the line.
        Send(
            "/collect",
            Line(1, "a", start, R"("name":"PLAYING","params":[["event","Opened"]])") +
                Line(2, "a", start + 20 * 60000, R"("name":"PLAYING","params":[["event","Started"]])") +
                Line(3, "b", start + 5 * 60000,
                     R"("name":"SCREEN_EVENT","params":[["screen_name","Home"]])") +
                Line(4, "a", start + 21 * 60000,
                     R"("kind":"exception","text":"<img src=x onerror=alert(1)> after 1500 ms\nat 0x7ffd")") +
                Line(5, "b", start + 22 * 60000,
                     R"("kind":"exception","text":"<img src=x onerror=alert(1)> after 20 ms\nat 0x11")") +
                Line(6, "dev", start, R"("name":"PLAYING","params":[["event","Opened"]])"),
            "application/x-ndjson");
        // Without dev there are three games, two of them won, which makes the win rate 2 / 3 =
        // 66.7%.
        Send("/api/game_played_event", "uid=a&pkg=p&won=True&round=3");
        Send("/api/game_played_event", "uid=a&pkg=p&won=False&round=4");
        Send("/api/game_played_event", "uid=b&pkg=p&won=True&round=3");
        Send("/api/game_played_event", "uid=dev&pkg=p&won=True&round=3");
        // One click on one showing gives the 100.0% rate the ads view is checked for.
        Send("/api/ads_shown", "uid=a&pkg=p&placement_name=scoreboardInterstitial");
        Send("/api/ads_clicked", "uid=a&pkg=p&placement_name=scoreboardInterstitial");
    }
    // Fetches the metrics by plain HTTP, beside the browser, so that the page can be compared with
    // them. It uses EXPECT because ASSERT works only in functions that return void; with no answer
    // at all it returns null.
    nlohmann::json Figures(const std::string& query) {
        auto result = mClient->Get(("/api/metrics?" + query).c_str());
        EXPECT_TRUE(result && result->status == 200);
        return result ? nlohmann::json::parse(result->body) : nlohmann::json();
    }
    // Opens a view and waits until its script has drawn every chart.
    void Show(ServerTest::DevToolsPipe& browser, const std::string& query) {
        // The mark is set on the old page's window and a new page has a fresh window, so
        // !window.stale holds only after the navigation. The query must be spelled as the address
        // will show it. A view without charts compares 0 with 0 and is ready once loaded.
        browser.Evaluate("window.stale = true; location.href = '" + mBase + "/?" + query + "'; true");
        // The address too: a page still arriving from before may be the one that is complete.
        ASSERT_TRUE(browser.WaitFor("location.search === '?" + query +
                                    "' && !window.stale && document.readyState === 'complete' && "
                                    "document.querySelectorAll('canvas[data-chart]').length === "
                                    "document.querySelectorAll('canvas[data-drawn]').length"))
            << query;
    }
    // For a missing element the empty object's textContent is undefined, which Evaluate returns as
    // null. The text returned then names the id, so the failed comparison tells which element was
    // not there.
    std::string Text(ServerTest::DevToolsPipe& browser, const std::string& id) {
        const auto text = browser.Evaluate("(document.getElementById('" + id + "') || {}).textContent");
        return text.is_string() ? text.get<std::string>() : "(no " + id + ")";
    }
    // Reads the numbers from the chart object itself and not from the drawn pixels. The set picks
    // one of the chart's data series, counted from 0; in chart-games, set 1 is the win rate.
    nlohmann::json ChartData(ServerTest::DevToolsPipe& browser, const std::string& id, int set) {
        return browser.Evaluate("Chart.getChart(document.getElementById('" + id + "')).data.datasets[" +
                                std::to_string(set) + "].data");
    }
    // Where the screenshots go: PELLMARA_SCREENSHOT_DIR to keep them, else the test's own folder.
    std::string Shot(const std::string& name) {
        // The database name ends the file name, as in overview-24h-1280-sqlite.png, so the runs on
        // the two databases do not overwrite each other's pictures.
        const char* folder = std::getenv("PELLMARA_SCREENSHOT_DIR");
        return (folder != nullptr ? std::string(folder) + "/" : mFolder.Path()) + name + "-" + GetParam() +
               ".png";
    }

    static constexpr const char* FORM = "application/x-www-form-urlencoded";
    // Set once the backend is running, because its port is not known before then.
    std::string mBase;
};

// Most figures are checked against /api/metrics for the same query, and some also against numbers
// counted by hand from PlayAnHour. The second kind catches an error that the page and the API
// share.
TEST_P(DashboardBrowserTest, ThePageShowsTheFiguresOfApiMetricsInItsTablesAndCharts) {
    ServerTest::DevToolsPipe browser(mFolder.File("profile"));
    ASSERT_TRUE(browser.Started());
    // Show navigates from within a page, so a page of the backend is opened first. Open returns
    // before the page has loaded, hence the wait.
    ASSERT_TRUE(browser.Open(mBase + "/probe"));
    ASSERT_TRUE(browser.WaitFor("location.pathname === '/probe' && document.readyState === 'complete'"));

    const auto day = Figures("range=24h");
    Show(browser, "view=overview&range=24h");
    EXPECT_EQ(Text(browser, "total-active-devices"),
              std::to_string(day["totals"]["active_devices"].get<int>()));
    EXPECT_EQ(Text(browser, "total-active-devices"), "2");  // the development build is left out
    EXPECT_EQ(Text(browser, "total-games"), std::to_string(day["games"]["total"].get<int>()));
    EXPECT_EQ(Text(browser, "win-rate"), "66.7%");
    EXPECT_EQ(Text(browser, "total-sessions"), std::to_string(day["sessions"]["total"].get<int>()));
    EXPECT_EQ(Text(browser, "play"), "Play in the browser");
    // The chart holds the hours of /api/metrics: 24 of them, the last with both devices.
    nlohmann::json hourly = nlohmann::json::array();
    // Gathers the counts in the order the API lists them, since the comparison with the chart
    // covers order and length as well as values.
    for (const auto& hour : day["active_devices_hourly"]) {
        hourly.push_back(hour["devices"]);
    }
    EXPECT_EQ(ChartData(browser, "chart-active", 0), hourly);
    const auto labels =
        browser.Evaluate("Chart.getChart(document.getElementById('chart-active')).data.labels");
    // The last label is the hour of the fixed clock, 10:00 at index 23. Midnight lies ten hours
    // before it, at index 23 - 10 = 13.
    ASSERT_EQ(labels.size(), 24u);
    EXPECT_EQ(labels[23], "10:00") << labels.dump();
    EXPECT_EQ(labels[13], "Dec 24") << labels.dump();  // midnight names its day
    // The win rate of an hour without games is a gap, not a zero.
    const auto winRates = ChartData(browser, "chart-games", 1);
    ASSERT_EQ(winRates.size(), 24u);
    // Index 0 is 11:00 on the day before, when nobody played.
    EXPECT_TRUE(winRates[0].is_null());
    EXPECT_EQ(winRates[23], 66.7);
    // The same view is pictured at a desktop and a phone width; Screenshot turns on mobile
    // emulation for the narrow one.
    EXPECT_TRUE(browser.Screenshot(Shot("overview-24h-1280"), 1280));
    EXPECT_TRUE(browser.Screenshot(Shot("overview-24h-390"), 390));

    // With test devices included, dev joins a and b, which makes three.
    const auto week = Figures("range=7d&test_devices=1");
    Show(browser, "view=overview&range=7d&test_devices=1");
    EXPECT_EQ(Text(browser, "total-active-devices"), "3");
    nlohmann::json daily = nlohmann::json::array();
    for (const auto& each : week["active_devices"]) {
        daily.push_back(each["devices"]);
    }
    EXPECT_EQ(ChartData(browser, "chart-active", 0), daily);
    EXPECT_TRUE(browser.Screenshot(Shot("overview-7d-1280"), 1280));

    Show(browser, "view=ads&range=7d");
    // The auto copies this part out of the parsed answer, which is gone at the end of the
    // statement; a reference into it would dangle.
    const auto ads = Figures("range=7d")["ads"]["scoreboardInterstitial"];
    EXPECT_EQ(Text(browser, "ads-shown-scoreboardInterstitial"), std::to_string(ads["shown"].get<int>()));
    EXPECT_EQ(Text(browser, "ads-clicked-scoreboardInterstitial"), std::to_string(ads["clicked"].get<int>()));
    EXPECT_EQ(Text(browser, "ads-ctr-scoreboardInterstitial"), "100.0%");

    // The crash groups with their samples, shown as the text the devices sent.
    const auto groups = Figures("range=7d")["crash_groups"];
    Show(browser, "view=crashes&range=7d");
    // Later checks read the first group, so a differing number of groups ends the test here.
    ASSERT_EQ(browser.Evaluate("document.querySelectorAll('#table-crashes tr.crash-group').length"),
              groups.size());
    // querySelector returns the first match, so this and the next checks compare the top row with
    // the API's first group. They hold only while the page lists the groups in the API's order.
    EXPECT_EQ(browser.Evaluate("document.querySelector('#table-crashes .fingerprint').textContent"),
              groups[0]["fingerprint"]);
    EXPECT_EQ(browser.Evaluate("document.querySelector('#table-crashes .count').textContent"),
              std::to_string(groups[0]["count"].get<int>()));
    // Devices a and b each sent the exception once.
    EXPECT_EQ(browser.Evaluate("document.querySelector('#table-crashes .devices').textContent"), "2");
    EXPECT_EQ(browser.Evaluate("document.querySelector('#table-crashes .sample').textContent"),
              groups[0]["sample"]);
    // The sample's img tag must have stayed text, so there is no image element in the main part.
    EXPECT_EQ(browser.Evaluate("document.querySelectorAll('main img').length"), 0);
    EXPECT_TRUE(browser.Screenshot(Shot("crashes-1280"), 1280));
    EXPECT_TRUE(browser.Screenshot(Shot("crashes-390"), 390));

    // Every view has the same filters; the retention view lists each day of the range.
    for (const char* view : {"overview", "retention", "versions", "ads", "crashes", "events", "settings"}) {
        // 0.1.0 is the version that Line gives each event. The filter must come back selected in
        // every view, which shows that the page keeps it from the address.
        Show(browser, std::string("view=") + view + "&range=7d&version=0.1.0");
        EXPECT_EQ(browser.Evaluate("!!document.getElementById('filter-range') && "
                                   "document.getElementById('filter-version').value === '0.1.0' && "
                                   "!!document.getElementById('filter-test')"),
                  true)
            << view;
    }
    Show(browser, "view=retention&range=7d");
    // One row for each day of the range, including days on which nothing was sent.
    EXPECT_EQ(browser.Evaluate("document.querySelectorAll('#table-retention tr[data-day]').length"), 7);
    // The filters form leads where it says: the 30 days with test devices.
    browser.Evaluate(
        "document.getElementById('filter-range').value = '30d'; "
        "document.getElementById('filter-test').checked = "
        "true; window.stale = true; document.getElementById('filter-apply').click(); true");
    // The mark was set before the click, so the old page, already complete, cannot satisfy this
    // wait.
    ASSERT_TRUE(browser.WaitFor("!window.stale && document.readyState === 'complete'"));
    EXPECT_EQ(browser.Evaluate("document.querySelectorAll('#table-retention tr[data-day]').length"), 30);
    // The whole query is compared, so the version filter, left empty here, must not appear in it.
    EXPECT_EQ(browser.Evaluate("location.search"), "?view=retention&range=30d&test_devices=1");
}

// The lambda uses the database name as the test's suffix in place of an index, so a failure names
// its database.
INSTANTIATE_TEST_SUITE_P(Databases, DashboardBrowserTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace

namespace {

// Runs once, on SQLite, with a server of its own that is closed without the token. It follows a
// policy change from the form to the page rendered after saving, then to the storage itself.
TEST(DashboardBrowserTest, ChromiumSignsInAndChangesThePolicyThroughTheForm) {
    if (!std::filesystem::exists("/usr/bin/chromium")) {
        GTEST_SKIP() << "Chromium is not installed (tools/setup.sh installs it)";
    }
    TestSupport::TempFolder folder;
    // Declared before the server that is given it, so it is destroyed after the server. It is also
    // read at the end, once the server has stopped.
    auto storage = Server::OpenStorage("sqlite:" + folder.File("backend.db"), 4);
    Server::BackendSettings backendSettings;
    backendSettings.threads = 8;
    Server::BackendServer server(*storage, Server::AdminAccess("browser-token", false), backendSettings);
    // Port 0 lets the system pick a free port, and Bind returns the one it got.
    const int port = server.Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.Run(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    {
        // The inner scope ends the browser before the server is stopped.
        ServerTest::DevToolsPipe browser(folder.File("profile"));
        ASSERT_TRUE(browser.Started());
        ASSERT_TRUE(browser.Open(base + "/"));
        // Closed without the token: the page asks for it.
        ASSERT_TRUE(
            browser.WaitFor("document.readyState === 'complete' && !!document.getElementById('token')"));
        // Each step that loads a new page marks the old window first, because the old page is
        // complete too and could pass the wait at once.
        browser.Evaluate(
            "document.getElementById('token').value = 'browser-token';"
            "window.stale = true; document.getElementById('sign-in').click(); true");
        ASSERT_TRUE(
            browser.WaitFor("!window.stale && document.readyState === 'complete' && "
                            "!!document.getElementById('view-settings')"));
        browser.Evaluate("window.stale = true; document.getElementById('view-settings').click(); true");
        ASSERT_TRUE(
            browser.WaitFor("!window.stale && document.readyState === 'complete' && "
                            "!!document.getElementById('save')"));
        // The banner is on before any change, so finding it off later is the form's doing.
        EXPECT_EQ(browser.Evaluate("document.getElementById('ad_defaultBanner').checked"), true);

        // Only these three fields change. The video box is left alone to show that saving keeps
        // what was not touched.
        browser.Evaluate(
            "document.getElementById('game_id').value = '2500001';"
            "document.getElementById('ad_defaultBanner').checked = false;"
            "document.getElementById('interstitial_gap_minutes').value = '7';"
            "window.stale = true; document.getElementById('save').click(); true");
        ASSERT_TRUE(
            browser.WaitFor("!window.stale && document.readyState === 'complete' && "
                            "!!document.getElementById('save')"));
        // The page the browser shows now was rendered from what the server stored.
        EXPECT_EQ(browser.Evaluate("document.getElementById('game_id').value"), "2500001");
        EXPECT_EQ(browser.Evaluate("document.getElementById('ad_defaultBanner').checked"), false);
        EXPECT_EQ(browser.Evaluate("document.getElementById('ad_video').checked"), true);
        EXPECT_EQ(browser.Evaluate("document.getElementById('interstitial_gap_minutes').value"), "7");
    }
    // Stop comes first so that Run returns; the join would otherwise wait forever.
    server.Stop();
    serving.join();
    // The stored names differ from the form's ids: the box ad_defaultBanner is kept as
    // ads.defaultBanner, and unchecked becomes the text off.
    const auto settings = storage->Settings();
    EXPECT_EQ(settings.at("game_id"), "2500001");
    EXPECT_EQ(settings.at("ads.defaultBanner"), "off");
    EXPECT_EQ(settings.at("interstitial_gap_minutes"), "7");
}

}  // namespace
