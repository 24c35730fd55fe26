// The dashboard in a real headless Chromium: the page it renders after its
// script has run shows the figures that were sent, and the chart is drawn.
#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "server/BackendServer.h"
#include "server/OpenStorage.h"
#include "tests/server/DevToolsPipe.h"
#include "tests/support/TestFiles.h"

namespace {

std::string RenderedDom(const std::string& url, const std::string& profile) {
    const std::string command =
        "timeout 40 chromium --headless --no-sandbox --disable-gpu --no-first-run "
        "--user-data-dir=" +
        profile + " --dump-dom '" + url + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
        out += buffer.data();
    }
    return out;
}

std::string Cell(const std::string& dom, const std::string& id) {
    const auto at = dom.find("id=\"" + id + "\"");
    if (at == std::string::npos) {
        return "(no " + id + ")";
    }
    const auto open = dom.find('>', at) + 1;
    return dom.substr(open, dom.find('<', open) - open);
}

TEST(DashboardBrowserTest, ChromiumShowsTheFiguresThatWereSent) {
    if (!std::filesystem::exists("/usr/bin/chromium")) {
        GTEST_SKIP() << "Chromium is not installed (tools/setup.sh installs it)";
    }
    TestSupport::TempFolder folder;
    auto storage = Server::OpenStorage("sqlite:" + folder.File("backend.db"), 4);
    Server::BackendSettings settings;
    settings.threads = 8;
    settings.webRoot = folder.Path();  // the header then links to the web game
    Server::BackendServer server(*storage, Server::AdminAccess("token", true), settings);
    const int port = server.Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.Run(); });

    httplib::Client client("127.0.0.1", port);
    const char* form = "application/x-www-form-urlencoded";
    for (const char* uid : {"a", "b"}) {
        ASSERT_TRUE(
            client.Post("/api/send_user_data",
                        std::string("uid=") + uid +
                            "&pkg=p&plateform=Android&install_source=&install_mode=Store&device_model=M"
                            "&device_name=N&device_type=Handheld&language=English&is_mobile=True"
                            "&screen_dimensions=1080X2340&screen_dpi=420",
                        form));
    }
    ASSERT_TRUE(client.Post("/api/game_played_event", "uid=a&pkg=p&won=True&round=3", form));
    ASSERT_TRUE(client.Post("/api/game_played_event", "uid=a&pkg=p&won=False&round=4", form));
    ASSERT_TRUE(client.Post("/api/game_played_event", "uid=b&pkg=p&won=True&round=3", form));
    ASSERT_TRUE(client.Post("/api/ads_shown", "uid=a&pkg=p&placement_name=scoreboardInterstitial", form));
    ASSERT_TRUE(client.Post("/collect",
                            "{\"time\":\"t\",\"name\":\"PLAYING\",\"params\":[[\"event\",\"Opened\"]]}\n"
                            "{\"time\":\"t\",\"name\":\"SCREEN_EVENT\",\"params\":[]}\n"
                            "{\"time\":\"t\",\"kind\":\"log\",\"text\":\"Error on CanShowAd\"}\n",
                            "application/x-ndjson"));

    const auto dom = RenderedDom("http://127.0.0.1:" + std::to_string(port) + "/", folder.File("profile"));
    server.Stop();
    serving.join();

    ASSERT_FALSE(dom.empty()) << "Chromium rendered nothing";
    EXPECT_EQ(Cell(dom, "devices-total"), "2");
    EXPECT_EQ(Cell(dom, "games-total"), "3");
    EXPECT_EQ(Cell(dom, "games-won"), "2");
    EXPECT_EQ(Cell(dom, "win-rate"), "66.7%");
    EXPECT_EQ(Cell(dom, "games-3"), "2");
    EXPECT_EQ(Cell(dom, "games-4"), "1");
    EXPECT_EQ(Cell(dom, "ads-shown-scoreboardInterstitial"), "1");
    EXPECT_EQ(Cell(dom, "ads-clicked-defaultBanner"), "0");
    EXPECT_EQ(Cell(dom, "crash-total"), "1");
    EXPECT_NE(dom.find("data-lines=\"2\""), std::string::npos) << "the chart script did not draw both events";
    EXPECT_EQ(Cell(dom, "play"), "Play in the browser");
}

}  // namespace

namespace {

TEST(DashboardBrowserTest, ChromiumSignsInAndChangesThePolicyThroughTheForm) {
    if (!std::filesystem::exists("/usr/bin/chromium")) {
        GTEST_SKIP() << "Chromium is not installed (tools/setup.sh installs it)";
    }
    TestSupport::TempFolder folder;
    auto storage = Server::OpenStorage("sqlite:" + folder.File("backend.db"), 4);
    Server::BackendSettings backendSettings;
    backendSettings.threads = 8;
    Server::BackendServer server(*storage, Server::AdminAccess("browser-token", false), backendSettings);
    const int port = server.Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.Run(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    {
        ServerTest::DevToolsPipe browser(folder.File("profile"));
        ASSERT_TRUE(browser.Started());
        ASSERT_TRUE(browser.Open(base + "/"));
        // Closed without the token: the page asks for it.
        ASSERT_TRUE(
            browser.WaitFor("document.readyState === 'complete' && !!document.getElementById('token')"));
        browser.Evaluate(
            "document.getElementById('token').value = 'browser-token';"
            "window.stale = true; document.getElementById('sign-in').click(); true");
        ASSERT_TRUE(
            browser.WaitFor("!window.stale && document.readyState === 'complete' && "
                            "!!document.getElementById('save')"));
        EXPECT_EQ(browser.Evaluate("document.getElementById('ad_defaultBanner').checked"), true);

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
    server.Stop();
    serving.join();
    const auto settings = storage->Settings();
    EXPECT_EQ(settings.at("game_id"), "2500001");
    EXPECT_EQ(settings.at("ads.defaultBanner"), "off");
    EXPECT_EQ(settings.at("interstitial_gap_minutes"), "7");
}

}  // namespace
