/*
 * Checks how a JSON document of a base address and path names is turned into the seven addresses
 * the backend calls use. Most tests pass the document as text and compare the results through
 * Addresses, while the captured log shows which lookups failed. The last test takes the longer
 * way: a local server delivers the remote config, the manager activates it, and the addresses are
 * built from the manager.
 */
#include "backend/ServerConnectionConfig.h"

#include <gtest/gtest.h>

#include "services/RemoteConfigManager.h"
#include "tests/common/LogCapture.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TestFiles.h"

namespace {

using Game::ServerHandler::ServerConnectionConfig;

// The base comes first and the six built addresses follow; the expected lists below depend on this
// order.
std::vector<std::string> Addresses(const ServerConnectionConfig& config) {
    return {config.BaseURL,       config.URL_SendUserData, config.URL_UpdateUserDetails, config.URL_AdShown,
            config.URL_AdClicked, config.URL_CanShowAd,    config.URL_GamePlayEvent};
}

TEST(ServerConnectionConfigTest, EachAddressIsTheBaseFollowedByItsPath) {
    ServerConnectionConfig config;
    config.MakeURLFromRemoteConfig(
        R"({"base_url":"https://b.example/api/","send_user_data":"user","update_user_data":"update",)"
        R"("ads_shown":"shown","ads_clicked":"clicked","can_show_ads":"can","game_played_event":"played"})");
    EXPECT_EQ(Addresses(config),
              (std::vector<std::string>{"https://b.example/api/", "https://b.example/api/user",
                                        "https://b.example/api/update", "https://b.example/api/shown",
                                        "https://b.example/api/clicked", "https://b.example/api/can",
                                        "https://b.example/api/played"}));
}

TEST(ServerConnectionConfigTest, AMissingPathGivesTheBareBase) {
    Game::Testing::LogCapture log;
    ServerConnectionConfig config;
    // An absent key adds nothing to the base and the filling goes on: can_show_ads, the sixth
    // entry, still becomes B/q although the keys before it are missing.
    config.MakeURLFromRemoteConfig(R"({"base_url":"B/","can_show_ads":"q"})");
    EXPECT_EQ(Addresses(config), (std::vector<std::string>{"B/", "B/", "B/", "B/", "B/", "B/q", "B/"}));
    EXPECT_TRUE(
        log.Contains("ServerConnectionConfig => GetURLValue => key[ads_shown] failed reason[ads_shown]"));
}

TEST(ServerConnectionConfigTest, ADocumentThatIsMissingEmptyOrNotAnObjectLeavesEveryAddressEmpty) {
    // These stand for no text, text that is no JSON, and valid JSON of the wrong kind, an array
    // and a string. They must all end the same way, without an exception reaching the caller.
    for (const char* serverData : {"", "not json", "[1,2]", "\"text\""}) {
        Game::Testing::LogCapture log;
        ServerConnectionConfig config;
        config.MakeURLFromRemoteConfig(serverData);
        EXPECT_EQ(Addresses(config), std::vector<std::string>(7)) << serverData;
        // One miss is logged per address, so a count of 7 shows that the lookups went on to the
        // end and did not stop at the first.
        int misses = 0;
        for (const auto& line : log.lines) {
            misses += line.second.find("GetURLValue => key[") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(misses, 7) << serverData;
    }
}

TEST(ServerConnectionConfigTest, AFailureStopsTheFillingWhereItHappened) {
    Game::Testing::LogCapture log;
    ServerConnectionConfig config;
    // A number where text is expected is treated differently from an absent key: it ends the
    // filling. B/u, built before it, is kept, while ads_shown stays empty although its value is
    // good.
    config.MakeURLFromRemoteConfig(
        R"({"base_url":"B/","send_user_data":"u","update_user_data":7,"ads_shown":"s"})");
    EXPECT_EQ(config.URL_SendUserData, "B/u");
    EXPECT_EQ(config.URL_UpdateUserDetails, "");
    EXPECT_EQ(config.URL_AdShown, "");
    EXPECT_TRUE(log.Contains("ServerConnectionConfig => MakeURLFromRemoteConfig e "));
}

}  // namespace

namespace {

TEST(ServerConnectionConfigFromRemoteTest, TheAddressesComeFromTheActivatedServerData) {
    TestSupport::LocalServer server;
    // The server data is a JSON document inside a JSON string, hence the escaped quotes: the outer
    // document is parsed first, then the text found under sever_data.
    server.Routes().Get("/config.json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"sever_data":"{\"base_url\":\"http://b/\",\"can_show_ads\":\"can\"}"})",
                             "application/json");
    });
    server.Start();
    // Each object here is built from earlier ones, so this order also makes the queue and the
    // client outlive what uses them.
    platform::MainThreadQueue queue;
    platform::HttpClient http(queue);
    TestSupport::TempFolder folder;
    platform::RemoteConfigClient client(http, queue, folder.Path(), server.Url("/config.json"));
    Game::RemoteConfigManager remoteConfig(client);

    ServerConnectionConfig before;
    before.MakeURLFromRemoteConfig(remoteConfig);  // defaults: no addresses
    EXPECT_EQ(before.URL_CanShowAd, "");

    bool done = false;
    remoteConfig.Initialize([&] { done = true; });
    // The completion callback arrives through the queue, so it has to be drained before the
    // addresses are read. A failure ends the test here, because the checks below need the
    // activated values.
    ASSERT_TRUE(TestSupport::DrainUntil(queue, [&] { return done; }));
    ServerConnectionConfig config;
    config.MakeURLFromRemoteConfig(remoteConfig);
    EXPECT_EQ(config.URL_CanShowAd, "http://b/can");
    // The served data has no ads_shown, so this is the bare base, where before the activation even
    // the base was missing.
    EXPECT_EQ(config.URL_AdShown, "http://b/");
}

}  // namespace
