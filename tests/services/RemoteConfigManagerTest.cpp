/*
 * Runs the remote configuration against a local HTTP server, from the fetch to the values the game
 * reads. The client stores what it activated in the data folder, and the manager answers from it,
 * so a later start over the same folder can do without the network. The server's route replies
 * with the fixture's status and body, which a test sets before it starts the game. Completion
 * comes through the main thread queue, which has to be drained until the callback has run.
 */
#include "services/RemoteConfigManager.h"

#include <gtest/gtest.h>

#include "tests/common/LogCapture.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TestFiles.h"

namespace {

using Game::RemoteConfigManager;
using Game::Testing::LogCapture;

const std::string TAG = "** Zephrin RemoteConfig Manager ** ";
// The value of sever_data is itself JSON held in a string, so its quotes are escaped once more;
// reading it must give back the inner text unescaped.
const char* DOCUMENT = R"({"show_ads": true, "gameid_android": "9929734", "gameid_apple": "",)"
                       R"( "sever_data": "{\"base_url\":\"http://b/\"}"})";

class RemoteConfigManagerTest : public ::testing::Test {
protected:
    RemoteConfigManagerTest() {
        // The handler captures the fixture and reads status and body at each request, so a change
        // takes effect without a new route.
        server.Routes().Get("/config.json", [this](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            // Sent with each reply, although only the 429 cases expect a throttling line.
            response.set_header("Retry-After", "3600");
            response.set_content(body, "application/json");
        });
        server.Start();
    }

    // One start of the game: a fresh client and manager over the data folder.
    void Start(const std::string& address) {
        client = std::make_unique<platform::RemoteConfigClient>(http, queue, folder.Path(), address);
        manager = std::make_unique<RemoteConfigManager>(*client);
        bool done = false;
        manager->Initialize([&] { done = true; });
        // The callback does not have to run inside Initialize: draining the queue here delivers
        // it, and the expectation fails if it never comes.
        EXPECT_TRUE(TestSupport::DrainUntil(queue, [&] { return done; }));
    }

    platform::MainThreadQueue queue;
    platform::HttpClient http{queue};
    TestSupport::TempFolder folder;
    TestSupport::LocalServer server;
    int status = 200;
    std::string body = DOCUMENT;
    std::unique_ptr<platform::RemoteConfigClient> client;
    std::unique_ptr<RemoteConfigManager> manager;
};

TEST_F(RemoteConfigManagerTest, ASuccessfulFetchIsActivatedAndItsKeysListed) {
    LogCapture log;
    Start(server.Url("/config.json"));
    for (const std::string line : {"Constructor Called...", "Initialize Called...", "Fetching data...",
                                   "Fetch completed successfully!", "Current Keys:", "    gameid_android",
                                   "    sever_data", "    show_ads"}) {
        EXPECT_TRUE(log.Contains(TAG + line)) << line;
    }
    // Only the start of the line is compared, since the fetch time differs from run to run.
    EXPECT_TRUE(log.Contains(TAG + "Remote data loaded and ready (last fetch time "));
    EXPECT_TRUE(manager->CanShowAds());
    EXPECT_TRUE(log.Contains(TAG + "show_ads[True]"));
    // The stored 9929734 comes back as 9929734 - 4711000 = 5218734, while the log line below shows
    // the number as stored.
    EXPECT_EQ(manager->getAdsGameID(), "5218734");
    EXPECT_TRUE(log.Contains(TAG + "gameid_android[9929734]"));
    EXPECT_EQ(manager->GetServerDetails(), R"({"base_url":"http://b/"})");
    EXPECT_EQ(log.lines.front().second, "[Static]\n" + TAG + "Constructor Called...");
}

TEST_F(RemoteConfigManagerTest, AFailedFetchIsLoggedByItsReasonAndLeavesTheDefaults) {
    const struct {
        const char* name;
        int status;
        std::string body;
        std::string reasonLine;  // empty: none
    } cases[] = {
        {"error", 500, DOCUMENT, TAG + "Fetch failed for unknown reason"},
        {"throttled", 429, DOCUMENT, TAG + "Fetch throttled until "},
        {"invalid", 200, "[]", ""},
    };
    for (const auto& c : cases) {
        // A folder for each case, so that no case can read values activated by another.
        const TestSupport::TempFolder fresh;
        status = c.status;
        body = c.body;
        LogCapture log;
        client = std::make_unique<platform::RemoteConfigClient>(http, queue, fresh.Path(),
                                                                server.Url("/config.json"));
        manager = std::make_unique<RemoteConfigManager>(*client);
        bool done = false;
        manager->Initialize([&] { done = true; });
        ASSERT_TRUE(TestSupport::DrainUntil(queue, [&] { return done; })) << c.name;
        EXPECT_TRUE(log.Contains(TAG + "Fetch encountered an error.")) << c.name;
        // Each reason must appear exactly when it is the one the case names. For the invalid case
        // reasonLine is empty and equals neither, so both lines must be absent: a reply of 200
        // whose body is an array fails without a reason line.
        for (const char* other : {"Fetch failed for unknown reason", "Fetch throttled until "}) {
            EXPECT_EQ(log.Contains(TAG + other), c.reasonLine == TAG + other) << c.name << other;
        }
        EXPECT_FALSE(log.Contains("Remote data loaded")) << c.name;
        EXPECT_FALSE(manager->CanShowAds()) << c.name;
        EXPECT_EQ(manager->getAdsGameID(), std::nullopt) << c.name;
        EXPECT_EQ(manager->GetServerDetails(), "") << c.name;
    }
}

TEST_F(RemoteConfigManagerTest, AStartThatCannotFetchRunsOnWhatAnEarlierStartActivated) {
    Start(server.Url("/config.json"));
    // Same folder, but a refused address: the values below can only come from the first start.
    Start(TestSupport::RefusedUrl());
    EXPECT_TRUE(manager->CanShowAds());
    EXPECT_EQ(manager->getAdsGameID(), "5218734");

    // A throttled start keeps them too.
    status = 429;
    // The body says false, so ads still being allowed proves that the body of a throttled reply is
    // ignored.
    body = R"({"show_ads": false})";
    Start(server.Url("/config.json"));
    EXPECT_TRUE(manager->CanShowAds());
}

TEST_F(RemoteConfigManagerTest, TheGameIdIsDecodedOnlyFromALongEnoughNumber) {
    // An empty address is enough, since the ids are passed in directly; Initialize must still call
    // back.
    Start("");
    const struct {
        std::optional<std::string> stored;
        std::optional<std::string> decoded;
        bool failureLogged;
    } cases[] = {
        {std::nullopt, std::nullopt, false}, {"123456", std::nullopt, false}, {"abcdefg", std::nullopt, true},
        {" +9929734 ", "5218734", false},    {"4711123", "123", false},       {"-1000000", "-5711000", false},
        {"99999999999", std::nullopt, true}, {"12 3456", std::nullopt, true},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(manager->DecryptGameId(c.stored), c.decoded) << c.stored.value_or("(none)");
        EXPECT_EQ(log.Contains(TAG + "DecryptGameId e["), c.failureLogged) << c.stored.value_or("(none)");
        if (c.decoded) {
            EXPECT_TRUE(log.Contains(TAG + "DecryptGameId decryptedValue[" + *c.decoded + "]"));
        }
    }
}

}  // namespace
