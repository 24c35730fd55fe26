// Text that is not UTF-8, or that holds a NUL, in any field of any message:
// refused with 400 and stored nowhere, on SQLite and on PostgreSQL alike; and
// text that is UTF-8 is kept byte for byte on both.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/server/BackendPerDatabase.h"

namespace {

// Sends malformed and well-formed text through the HTTP routes of a running backend, then reads
// the storage behind it directly. The fixture starts the backend with an admin token, Send passes
// each request through the shared client, and the tests compare the replies with what mStorage
// holds. One test works through a table of bad requests and expects the storage to be still empty
// afterwards; the other posts valid multi-byte text and expects the same bytes back. Both run once
// for each database named at the end.
constexpr const char* FORM = "application/x-www-form-urlencoded";
constexpr const char* LINES = "application/x-ndjson";
constexpr const char* TOKEN = "hostile-token";
// Holds no uid and starts without an ampersand, so a case puts its own "uid=...&" in front. The
// empty install_source is accepted: the second test gets 200 with it.
const std::string DEVICE =
    "pkg=com.pellmara.game&plateform=Android&install_source=&install_mode=Store&device_model=Pixel"
    "&device_name=Phone&device_type=Handheld&language=English&is_mobile=True&screen_dimensions=1080X2340"
    "&screen_dpi=420";

class HostileInputTest : public ServerTest::BackendPerDatabaseTest {
protected:
    void SetUp() override {
        Server::BackendSettings settings;
        settings.threads = 4;
        StartBackend(Server::AdminAccess(TOKEN, false), settings);
    }
    // The token goes with every request, so a 400 from /admin/settings is about the text and not
    // about a missing login. For GET, body and type are ignored.
    httplib::Result Send(const std::string& method, const std::string& path, const std::string& body,
                         const char* type = FORM) {
        httplib::Headers admin = {{"Authorization", std::string("Bearer ") + TOKEN}};
        return method == "GET" ? mClient->Get(path.c_str(), admin)
                               : mClient->Post(path.c_str(), admin, body, type);
    }
};

TEST_P(HostileInputTest, TextThatIsNotUtf8OrHoldsANulIsRefusedEverywhere) {
    struct Case {
        const char* what;
        std::string method;
        std::string path;
        std::string body;
        // Form cases leave the type out; only the /collect cases have to name LINES.
        const char* type = FORM;
    };
    // A valid line, put in front of a bad one in the batch case: the empty events below then show
    // that the good line was dropped with the rest of its batch.
    const std::string event = R"({"time":"t","name":"PLAYING","params":[["event","Opened"]]})";
    const std::vector<Case> cases = {
        {"bytes that are no UTF-8 in an id", "POST", "/api/send_user_data", "uid=%FF%FE&" + DEVICE},
        {"a NUL in an id", "POST", "/api/send_user_data", "uid=%00x&" + DEVICE},
        {"a NUL alone as an id", "POST", "/api/game_played_event", "uid=%00&pkg=p&won=True&round=3"},
        {"a NUL in free text", "POST", "/api/send_user_data",
         "uid=a&" +
             std::string(DEVICE).replace(DEVICE.find("device_name=Phone"), 17, "device_name=Ph%00one")},
        {"an overlong NUL", "POST", "/api/update_user_data", "uid=a&pkg=p&key=name&value=An%C0%80na"},
        {"a surrogate written as UTF-8", "POST", "/api/update_user_data",
         "uid=a&pkg=p&key=name&value=%ED%A0%80"},
        {"a code point past U+10FFFF", "POST", "/api/update_user_data",
         "uid=a&pkg=p&key=name&value=%F4%90%80%80"},
        {"a sequence cut short", "POST", "/api/update_user_data", "uid=a&pkg=p&key=name&value=Ann%C3"},
        {"a NUL in a field's name", "POST", "/api/ads_shown", "uid=a&pkg=p&placement_name=video&x%00=1"},
        {"bad UTF-8 in a package", "POST", "/api/ads_clicked", "uid=a&pkg=%E9t%E9&placement_name=video"},
        {"bad UTF-8 in a query", "GET", "/api/can_show_ads?uid=%FF&pkg=p&placement_name=video", ""},
        {"a NUL in a query", "GET", "/api/can_show_ads?uid=a%00b&pkg=p&placement_name=video", ""},
        {"a NUL in an event's name", "POST", "/collect",
         R"({"time":"t","name":"nul\u0000tail","params":[]})"
         "\n",
         LINES},
        {"a NUL in a parameter's value", "POST", "/collect",
         R"({"time":"t","name":"PLAYING","params":[["event","a\u0000b"]]})"
         "\n",
         LINES},
        {"a NUL in a parameter's name", "POST", "/collect",
         R"({"time":"t","name":"PLAYING","params":[["ev\u0000","a"]]})"
         "\n",
         LINES},
        {"a NUL in a time", "POST", "/collect",
         R"({"time":"t\u0000","name":"PLAYING","params":[]})"
         "\n",
         LINES},
        {"a NUL in a crash line", "POST", "/collect",
         R"({"time":"t","kind":"log","text":"a\u0000b"})"
         "\n",
         LINES},
        {"bytes that are no UTF-8 in a crash line", "POST", "/collect",
         "{\"time\":\"t\",\"kind\":\"log\",\"text\":\"caf\xE9\"}\n", LINES},
        {"a NUL in a line's device", "POST", "/collect",
         R"({"time":"t","name":"PLAYING","params":[],"device":"d\u0000"})"
         "\n",
         LINES},
        {"a NUL in a line's session", "POST", "/collect",
         R"({"time":"t","kind":"log","text":"x","session":"\u0000s"})"
         "\n",
         LINES},
        {"a NUL in a batch after a good line", "POST", "/collect",
         event + "\n" +
             R"({"time":"t","kind":"exception","text":"\u0000"})"
             "\n",
         LINES},
        {"bad UTF-8 in the settings", "POST", "/admin/settings", "game_id=%FF%FE&interstitial_gap_minutes=3"},
    };
    for (const auto& c : cases) {
        const auto reply = Send(c.method, c.path, c.body, c.type);
        // Without a reply there is no status to read, so this has to stop the test; the status
        // check below lets the remaining cases run.
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->status, 400) << c.what << ": " << reply->body;
    }
    // Read once after the whole table, so anything stored by any case shows up here.
    const auto stats = mStorage->ReadStats(10);
    EXPECT_EQ(stats.devices, 0);
    EXPECT_EQ(stats.gamesTotal, 0);
    EXPECT_TRUE(stats.adsShown.empty());
    EXPECT_TRUE(stats.adsClicked.empty());
    EXPECT_TRUE(stats.events.empty());
    EXPECT_EQ(stats.crashLines, 0);
    // Also shows that the interstitial_gap_minutes sent beside the bad game_id was not saved on
    // its own.
    EXPECT_TRUE(mStorage->Settings().empty());
}

TEST_P(HostileInputTest, TextInAnyScriptIsKeptByteForByte) {
    // Mixes characters of one, two, three and four bytes in UTF-8; the last one is also the uid
    // below, F0 9F 82 A1.
    const std::string name = "Zoë Ана 李 🂡";
    // dump() leaves non-ASCII text unescaped, so the raw bytes travel. The second line ends
    // without a newline and must be taken all the same.
    const std::string line =
        nlohmann::json({{"time", "t"}, {"kind", "log"}, {"text", name}}).dump() + "\n" +
        nlohmann::json({{"time", "t"},
                        {"name", name},
                        {"params", nlohmann::json::array({nlohmann::json::array({"é", name})})}})
            .dump();
    const auto collected = Send("POST", "/collect", line, LINES);
    ASSERT_TRUE(collected);
    EXPECT_EQ(collected->status, 200) << collected->body;
    const auto device = Send("POST", "/api/send_user_data", "uid=%F0%9F%82%A1&" + DEVICE, FORM);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->status, 200) << device->body;
    const auto stats = mStorage->ReadStats(1);
    ASSERT_EQ(stats.latestCrashes.size(), 1u);
    EXPECT_EQ(stats.latestCrashes[0].text, name);
    EXPECT_EQ(stats.events.count(name), 1u);
    EXPECT_EQ(stats.devices, 1);
}

// The parameter becomes the end of the test's name, as in "/sqlite", so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, HostileInputTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
