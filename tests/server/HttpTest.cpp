// Every endpoint of the backend over real HTTP, with its good and bad requests.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <thread>

#include "platform/files/FileUtil.h"
#include "platform/standins/AnalyticsSpool.h"
#include "tests/server/BackendHttpFixture.h"

namespace {

using nlohmann::json;
using ServerTest::BackendHttpTest;
using ServerTest::DEVICE;
using ServerTest::FORM;
using ServerTest::TOKEN;

// Drives the backend through a real HTTP client and checks both its answers and what it stored.
// Tests send forms or JSON lines with Post, check refusals with ExpectRefused and read the counts
// back through Stats, so a refused request must leave no trace in the figures. The clock mNow, the
// settings and the listening address belong to the fixture; tests that change mSettings or
// mListenHost call Restart afterwards and build expected addresses from mPort again. The first
// test differs in that the game's own spool does the sending, starting from a file whose last line
// was cut short.
TEST_F(BackendHttpTest, TheGamesSpoolGetsPastTheLinesTheCollectorRefuses) {
    TestSupport::TempFolder data;
    {
        // The inner block closes the stream, so both pieces are on disk before the AnalyticsSpool
        // below is given the folder.
        std::ofstream spool(data / "analytics.jsonl", std::ios::binary);
        spool << R"({"time":"2026-12-24T10:00:00.123Z","name":"PLAYING","params":[["event","Opened"]]})"
              << '\n'
              << R"({"time":"2026-12-24T10:00:00.500Z","na)";  // a write cut short
    }
    platform::MainThreadQueue queue;
    platform::HttpClient http(queue);
    platform::AnalyticsSpool spool(http, data.Path(),
                                   "http://127.0.0.1:" + std::to_string(mPort) + "/collect");
    // Refused by the collector, and queued ahead of two good entries that must still arrive.
    spool.LogEvent(std::string(101, 'x'));  // longer than the collector takes
    spool.LogEvent("CUSTOM_TABLE", {{"Round", std::int64_t{4}}});
    // Three lines of text in one call, counted below as one crash line.
    spool.Log("Error on CanShowAd\nNetwork Error\nno address");
    // The figures are only read after this returns, since the lines have to be sent by then.
    spool.Flush(queue, std::chrono::seconds(10));

    const auto stats = Stats();
    // value() with a default turns a missing event into a plain mismatch, 0 against 1.
    EXPECT_EQ(stats["events"].value("PLAYING", 0), 1);
    EXPECT_EQ(stats["events"].value("CUSTOM_TABLE", 0), 1);
    EXPECT_EQ(stats.value("crash_lines", 0), 1);
    // If there is no such file the text is empty, and the two searches below fail with a readable
    // message.
    const std::string rejected = platform::FileUtil::Read(data / "analytics.jsonl.rejected").value_or("");
    // The cut line had no newline in the spool file. Finding one right after "na shows that it was
    // closed off as a line of its own instead of running into the next event.
    EXPECT_NE(rejected.find(R"("na)"
                            "\n"),
              std::string::npos)
        << rejected;
    EXPECT_NE(rejected.find(std::string(101, 'x')), std::string::npos) << rejected;
}

TEST_F(BackendHttpTest, TheFiveReportsAreAnsweredAndStored) {
    // The two games differ in result and round, so the won count and the counts by length can be
    // told apart from the total.
    const std::vector<std::pair<std::string, std::string>> reports = {
        {"/api/send_user_data", DEVICE},
        {"/api/update_user_data", "uid=dev-1&pkg=com.pellmara.game&key=name&value=Anna"},
        {"/api/ads_shown", "uid=dev-1&pkg=com.pellmara.game&placement_name=scoreboardInterstitial"},
        {"/api/ads_clicked", "uid=dev-1&pkg=com.pellmara.game&placement_name=defaultBanner"},
        {"/api/game_played_event", "uid=dev-1&pkg=com.pellmara.game&won=True&round=5"},
        {"/api/game_played_event", "uid=dev-1&pkg=com.pellmara.game&won=False&round=-1"},
    };
    for (const auto& [path, body] : reports) {
        auto result = Post(path, body);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_EQ(json::parse(result->body)["success"], true) << path;  // the JSON literal, as the game needs
    }
    const auto stats = Stats();
    EXPECT_EQ(stats["devices"], 1);
    EXPECT_EQ(stats["games"]["total"], 2);
    EXPECT_EQ(stats["games"]["won"], 1);
    EXPECT_EQ(stats["games"]["by_length"]["5"], 1);
    // A round of -1 is a valid value with a count of its own, not an error.
    EXPECT_EQ(stats["games"]["by_length"]["-1"], 1);
    // A length nobody played is still listed, with 0. As stats is const, operator[] may only be
    // used on keys that exist.
    EXPECT_EQ(stats["games"]["by_length"]["3"], 0);
    EXPECT_EQ(stats["ads"]["shown"]["scoreboardInterstitial"], 1);
    EXPECT_EQ(stats["ads"]["clicked"]["defaultBanner"], 1);
}

TEST_F(BackendHttpTest, BadReportsAreRefusedWith400AndNotStored) {
    const std::string common = "uid=dev-1&pkg=com.pellmara.game";
    // Many entries are a good report with one thing changed, so the 400 can be put down to that:
    // "true" for "True", a small x in the screen size, a round of 6 where 5 is accepted, a field
    // missing or given twice. The replace calls work on a copy of DEVICE, and the lengths given
    // are those of the text taken out, such as 14 for "is_mobile=True".
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"/api/send_user_data", "pkg=com.pellmara.game&plateform=Android"},  // no uid
        {"/api/send_user_data", DEVICE.substr(0, DEVICE.find("&screen_dpi"))},
        {"/api/send_user_data", DEVICE + "&uid=again"},
        {"/api/send_user_data", std::string(DEVICE).replace(DEVICE.find("English"), 7, "Klingon")},
        {"/api/send_user_data", std::string(DEVICE).replace(DEVICE.find("1080X2340"), 9, "1080x2340")},
        {"/api/send_user_data", std::string(DEVICE).replace(DEVICE.find("440.5"), 5, "lots")},
        {"/api/send_user_data",
         std::string(DEVICE).replace(DEVICE.find("is_mobile=True"), 14, "is_mobile=true")},
        {"/api/send_user_data", "uid=" + std::string(200, 'u') + DEVICE.substr(DEVICE.find("&pkg"))},
        {"/api/send_user_data", "uid=%zz&pkg=p"},
        {"/api/update_user_data", common + "&key=colour&value=red"},
        {"/api/update_user_data", common + "&key=name&value=" + std::string(65, 'n')},
        {"/api/update_user_data", common + "&key=name"},
        {"/api/ads_shown", common + "&placement_name=popup"},
        {"/api/ads_clicked", common},
        {"/api/game_played_event", common + "&won=true&round=3"},
        {"/api/game_played_event", common + "&won=True&round=6"},
        {"/api/game_played_event", "pkg=p&won=True&round=3"},
    };
    for (const auto& [path, body] : bad) {
        // The label is cut to 80 characters, which keeps the long bodies out of the failure
        // message.
        ExpectRefused(Post(path, body), 400, path + " " + body.substr(0, 80));
    }
    // The report's own fields are good and the padding alone is 17000 bytes, above 16 * 1024 =
    // 16384, so the size is what decides and the status is 413 instead of 400.
    ExpectRefused(Post("/api/game_played_event", common + "&won=True&round=3&pad=" + std::string(17000, 'x')),
                  413, "a body over 16 KB");
    ExpectRefused(mClient->Get("/api/nothing_here"), 404, "an unknown address");
    // Read after the whole table, so one stored report from any entry would show.
    const auto stats = Stats();
    EXPECT_EQ(stats["devices"], 0);
    EXPECT_EQ(stats["games"]["total"], 0);
    EXPECT_TRUE(stats["ads"]["shown"].empty());
}

TEST_F(BackendHttpTest, ThePermissionQueryFollowsThePolicy) {
    // Asks once and returns the decision. Asking is not neutral: a yes for a full-screen placement
    // counts against the next question for the same uid, so the order of the calls below matters.
    const auto ask = [&](const std::string& uid, const std::string& placement) {
        auto result =
            mClient->Get(("/api/can_show_ads?uid=" + uid + "&pkg=p&placement_name=" + placement).c_str());
        EXPECT_TRUE(result && result->status == 200);
        const auto body = json::parse(result->body);
        EXPECT_EQ(body["success"], true);
        return body["canShow"].get<bool>();
    };
    // No /api/ads_shown is posted in this test; the granted query alone starts the waiting time
    // that refuses the next one.
    EXPECT_TRUE(ask("a", "scoreboardInterstitial"));
    EXPECT_FALSE(ask("a", "video"));  // full-screen again within the default 3 minutes
    // The banner is granted inside the same three minutes, so the gap does not hold it back.
    EXPECT_TRUE(ask("a", "defaultBanner"));
    // Moves the backend's clock by 180000 ms, exactly the default gap: the moment at which the gap
    // ends already counts as over.
    mNow += 3 * 60000;
    EXPECT_TRUE(ask("a", "video"));

    // Written straight to the storage while the backend runs; the very next question must follow
    // it without a restart.
    mStorage->SaveSettings({{"ads.defaultBanner", "off"}, {"interstitial_gap_minutes", "0"}});
    EXPECT_FALSE(ask("a", "defaultBanner"));
    // With a gap of 0 two full-screen ads in a row are granted, which is why this is asked twice.
    EXPECT_TRUE(ask("a", "video"));
    EXPECT_TRUE(ask("a", "video"));
    mStorage->SaveSettings({{"show_ads", "off"}});
    // Asked for a uid that has had no ad yet, so only show_ads can be the reason for the no.
    EXPECT_FALSE(ask("b", "video"));

    // An unknown placement, each required field left out, and a uid given twice: all are errors,
    // not a quiet "no".
    for (const char* query : {"/api/can_show_ads?uid=a&pkg=p&placement_name=popup",
                              "/api/can_show_ads?uid=a&pkg=p", "/api/can_show_ads?pkg=p&placement_name=video",
                              "/api/can_show_ads?uid=a&uid=b&pkg=p&placement_name=video"}) {
        ExpectRefused(mClient->Get(query), 400, query);
    }
}

TEST_F(BackendHttpTest, TheRemoteDocumentLeadsTheGameBackHere) {
    mStorage->SaveSettings({{"game_id", "1234567"}});
    auto result = mClient->Get("/config.json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    const auto document = json::parse(result->body);
    EXPECT_EQ(document["show_ads"], true);
    // The id is handed out as a string and shifted by a fixed amount: 1234567 becomes "5945567".
    EXPECT_EQ(document["gameid_android"], std::to_string(1234567 + 4711000));
    // The value of sever_data is itself a JSON document written as a string, so it takes a second
    // parse.
    const auto serverData = json::parse(document["sever_data"].get<std::string>());
    const std::string base = "http://127.0.0.1:" + std::to_string(mPort) + "/api/";
    EXPECT_EQ(serverData["base_url"], base);
    // Each address the game builds (base + path) is one this backend answers.
    for (const char* member :
         {"send_user_data", "update_user_data", "ads_shown", "ads_clicked", "game_played_event"}) {
        // The paths come from the document and not from this test, so a name that no longer
        // matches its route gives 404 here instead of 400.
        auto reply = Post("/api/" + serverData[member].get<std::string>(), "uid=a&pkg=b");
        ASSERT_TRUE(reply) << member;
        EXPECT_EQ(reply->status, 400) << member;  // reached, and refused for its missing fields
    }
    // This query carries all its fields, so here the route must answer 200.
    auto query = mClient->Get(("/api/" + serverData["can_show_ads"].get<std::string>() +
                               "?uid=a&pkg=b&placement_name=defaultBanner")
                                  .c_str());
    ASSERT_TRUE(query);
    EXPECT_EQ(query->status, 200);
}

// The game is sent wherever the remote document says: its addresses are the
// public address given, or the one this backend listens on (the one the
// connection reached, when it listens on every address), never a Host header.
TEST_F(BackendHttpTest, TheRemoteDocumentNamesNoAddressAClientMadeUp) {
    // Asks with a made-up Host header each time. The defaults turn a missing answer or member into
    // an empty address, which fails the comparison instead of throwing.
    const auto baseUrl = [&] {
        const auto reply = mClient->Get("/config.json", {{"Host", "evil.example"}});
        EXPECT_TRUE(reply && reply->status == 200);
        const auto document = json::parse(reply ? reply->body : "{}");
        return json::parse(document.value("sever_data", "{}")).value("base_url", "");
    };
    const auto here = "http://127.0.0.1:" + std::to_string(mPort);
    EXPECT_EQ(baseUrl(), here + "/api/");

    mListenHost = "0.0.0.0";
    Restart(false, TOKEN);
    // Built from mPort again after the restart, not taken from the value above.
    EXPECT_EQ(baseUrl(), "http://127.0.0.1:" + std::to_string(mPort) + "/api/");

    mSettings.publicUrl = "https://games.example.com/";
    Restart(false, TOKEN);
    EXPECT_EQ(baseUrl(), "https://games.example.com/api/");
}

// Whatever the route and whatever the answer, browsers are told not to guess
// types, not to pass our addresses on, and whether to keep the answer.
TEST_F(BackendHttpTest, EveryAnswerCarriesTheSafetyHeaders) {
    httplib::Headers admin = {{"Authorization", std::string("Bearer ") + TOKEN}};
    // Gathers all answers first, so that one loop can hold them to the same rules. httplib::Result
    // can be moved but not copied, so the entries are built from temporaries.
    const std::vector<std::pair<std::string, httplib::Result>> answers = [&] {
        std::vector<std::pair<std::string, httplib::Result>> out;
        // Each path is asked with and without the token, so that pages, refusals and unknown
        // addresses are all covered.
        for (const char* path : {"/", "/login", "/config.json", "/probe", "/api/stats", "/no/such/page",
                                 "/api/can_show_ads?uid=a&pkg=p&placement_name=video", "/api/can_show_ads"}) {
            out.emplace_back(std::string("GET ") + path, mClient->Get(path, admin));
            out.emplace_back(std::string("GET ") + path + " without the token", mClient->Get(path));
        }
        out.emplace_back("POST a report", Post("/api/game_played_event", "uid=a&pkg=p&won=True&round=3"));
        out.emplace_back("POST a bad report", Post("/api/game_played_event", "uid=a"));
        // 20000 bytes is over the size limit for reports, so this answer comes from the size check
        // and needs the headers just as much.
        out.emplace_back("POST a report too large", Post("/api/ads_shown", std::string(20000, 'x')));
        out.emplace_back(
            "POST a batch",
            Post("/collect", "{\"time\":\"t\",\"kind\":\"log\",\"text\":\"x\"}\n", "application/x-ndjson"));
        out.emplace_back("POST a wrong token", Post("/login", "token=wrong"));
        out.emplace_back("POST the settings", mClient->Post("/admin/settings", admin, "x=1", FORM));
        // No origins are allowed in this test, so this covers OPTIONS outside the cross-origin
        // handling.
        out.emplace_back("OPTIONS", mClient->Options("/collect"));
        return out;
    }();
    for (const auto& [what, answer] : answers) {
        ASSERT_TRUE(answer) << what;
        EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff") << what;
        EXPECT_EQ(answer->get_header_value("Referrer-Policy"), "no-referrer") << what;
        EXPECT_FALSE(answer->get_header_value("Cache-Control").empty()) << what;
        // Exactly one: a general default added on top of a route's own value would leave two
        // headers that may contradict each other.
        EXPECT_EQ(answer->get_header_value_count("Cache-Control"), 1u) << what;
    }
}

TEST_F(BackendHttpTest, TheProbePageCarriesItsMarkerEarly) {
    auto result = mClient->Get("/probe");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // The marker is 36 characters long and must lie wholly in the first 80, so it can start at
    // offset 44 at the latest. Anything put in front of it in the page uses up that room.
    EXPECT_NE(result->body.substr(0, 80).find("itemtype=\"http://schema.org/WebPage\""), std::string::npos);
}

TEST_F(BackendHttpTest, TheCollectorTakesWholeBatchesOfJsonLines) {
    // Three lines of content, one of them ending in \r\n, with an empty line between: the empty
    // one is skipped and not counted, hence 3 accepted.
    const std::string good =
        "{\"time\":\"2026-12-24T10:00:00.123Z\",\"name\":\"PLAYING\",\"params\":[[\"event\",\"Opened\"]]}\n"
        "{\"time\":\"2026-12-24T10:00:01.000Z\",\"name\":\"CUSTOM_TABLE\",\"params\":[[\"Round\",4]]}\r\n"
        "\n"
        "{\"time\":\"2026-12-24T10:00:02.000Z\",\"kind\":\"log\",\"text\":\"Error on CanShowAd\\nNetwork "
        "Error\"}\n";
    auto result = Post("/collect", good, "application/x-ndjson");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(json::parse(result->body)["accepted"], 3);

    const std::string line = "{\"time\":\"t\",\"name\":\"PLAYING\",\"params\":[]}\n";
    // Well-formed JSON, so it is not refused for its syntax. A parser that calls itself for each
    // bracket could run out of stack on it and take the whole backend down.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');  // 200 KB of lists in lists
    // Apart from the blank batch, each one begins with a good line. A batch is taken whole or not
    // at all, so none of those good lines may appear in the counts at the end. Among the ids, one
    // has 16 digits, one has 32 characters but ends in g, and one has dashes and a digit too many.
    const std::vector<std::string> bad = {
        line + "not json\n",
        line + "{\"time\":\"t\",\"name\":\"PLAYING\"}\n",
        line + "{\"time\":\"t\",\"name\":\"PLAYING\",\"params\":[[\"event\",1.5]]}\n",
        line + "{\"time\":\"t\",\"name\":\"\",\"params\":[]}\n",
        line + "{\"name\":\"PLAYING\",\"params\":[]}\n",
        line + "{\"time\":\"t\",\"kind\":\"fatal\",\"text\":\"x\"}\n",
        line + "{\"time\":\"t\",\"kind\":\"log\"}\n",
        line + "{\"time\":\"t\",\"other\":1}\n",
        "\n\n",
        line + "{\"time\":" + deep + "}\n",
        line + "{\"time\":\"t\",\"kind\":\"log\",\"text\":" + deep + "}\n",
        // What names a line's sender, when present, is checked too.
        line + "{\"time\":\"t\",\"name\":\"P\",\"params\":[],\"id\":\"0123456789abcdef\"}\n",
        line + "{\"time\":\"t\",\"name\":\"P\",\"params\":[],\"id\":\"0123456789abcdef0123456789abcdeg\"}\n",
        line + "{\"time\":\"t\",\"name\":\"P\",\"params\":[],\"id\":12}\n",
        line +
            "{\"time\":\"t\",\"kind\":\"log\",\"text\":\"x\",\"id\":\"01234567-89ab-cdef-0123-"
            "456789abcdef0\"}\n",
        line + "{\"time\":\"t\",\"name\":\"P\",\"params\":[],\"device\":\"\"}\n",
        line + "{\"time\":\"t\",\"name\":\"P\",\"params\":[],\"device\":\"" + std::string(129, 'd') + "\"}\n",
        line + "{\"time\":\"t\",\"name\":\"P\",\"params\":[],\"version\":\"0.1 beta\"}\n",
        line + "{\"time\":\"t\",\"kind\":\"log\",\"text\":\"x\",\"version\":[1]}\n",
        line + "{\"time\":\"t\",\"name\":\"P\",\"params\":[],\"session\":\"" + std::string(65, 's') + "\"}\n",
        line + "{\"time\":\"t\",\"name\":\"P\",\"params\":[],\"test\":\"yes\"}\n",
    };
    for (const auto& body : bad) {
        ExpectRefused(Post("/collect", body, "application/x-ndjson"), 400, body.substr(0, 120));
    }
    // The line itself is good; the content type alone is the reason for the refusal.
    ExpectRefused(Post("/collect", line, "text/plain"), 400, "a batch that is not JSON lines");
    std::string big;
    // Stops just past the limit: a line is 42 bytes, so 24967 of them make 1048614, 38 bytes more
    // than 1048576.
    while (big.size() <= 1024 * 1024) {
        big += line;
    }
    auto tooBig = Post("/collect", big, "application/x-ndjson");
    ASSERT_TRUE(tooBig);
    EXPECT_EQ(tooBig->status, 413);
    // Large batches under the cap are taken.
    std::string large;
    while (large.size() < 512 * 1024) {
        large += line;
    }
    auto taken = Post("/collect", large, "application/x-ndjson");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 200);

    const auto stats = Stats();
    EXPECT_EQ(stats["events"]["CUSTOM_TABLE"], 1);
    // One from the good batch and the rest from the large one: 524288 / 42 is just over 12483, so
    // the loop wrote 12484 lines and the count is 12485. These lines carry no id, so equal ones
    // are each counted. The refused and the oversized batches add nothing.
    EXPECT_EQ(stats["events"]["PLAYING"], 1 + static_cast<int>(large.size() / line.size()));
    EXPECT_EQ(stats["crash_lines"], 1);
}

TEST_F(BackendHttpTest, TheDashboardEscapesWhatDevicesSent) {
    // Holds no quote or backslash, so it can be put into the JSON text below as it is.
    const std::string evil = "<script>alert(1)</script>";
    // The second line's name would end a script element early if it were written unescaped into
    // one.
    ASSERT_TRUE(Post("/collect",
                     "{\"time\":\"t\",\"kind\":\"log\",\"text\":\"" + evil +
                         "\"}\n"
                         "{\"time\":\"t\",\"name\":\"</script><b>\",\"params\":[]}\n",
                     "application/x-ndjson"));
    httplib::Headers headers = {{"Authorization", std::string("Bearer ") + TOKEN}};
    for (const char* view : {"crashes", "events", "overview"}) {
        auto page = mClient->Get((std::string("/?view=") + view).c_str(), headers);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_EQ(page->body.find(evil), std::string::npos) << view;
        EXPECT_EQ(page->body.find("</script><b>"), std::string::npos)
            << view;                                              // nor in the figures for the charts
        EXPECT_EQ(page->body.find("/play/"), std::string::npos);  // no web game served, no link to it
    }
    auto crashes = mClient->Get("/?view=crashes", headers);
    // The absence of the raw text proves little if the page leaves the text out, so the escaped
    // form must be there.
    EXPECT_NE(crashes->body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    auto events = mClient->Get("/?view=events", headers);
    EXPECT_NE(events->body.find("&lt;/script&gt;&lt;b&gt;"), std::string::npos);
    // Filters that are not understood are said, and the page shows the defaults.
    auto refused = mClient->Get("/?view=overview&range=2w&version=%3Ci%3E", headers);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("id=\"filter-error\""), std::string::npos);
    EXPECT_EQ(refused->body.find("<i>"), std::string::npos);
}

TEST_F(BackendHttpTest, OnlyTheGameRoutesAnswerOtherOriginsAndOnlyTheAllowedOnes) {
    const std::string allowed = "https://games.example.com";
    // "(no answer)" matches neither an origin nor the empty string, so a failed request cannot
    // pass for a missing header.
    const auto allowedTo = [](const httplib::Result& result) {
        return result ? result->get_header_value("Access-Control-Allow-Origin") : "(no answer)";
    };
    httplib::Headers fromGame = {{"Origin", allowed}};
    EXPECT_EQ(allowedTo(mClient->Get("/config.json", fromGame)), "");  // none allowed by default
    // With no origin allowed the answer is the same for everyone, so there is nothing for a cache
    // to vary on.
    EXPECT_FALSE(mClient->Get("/config.json", fromGame)->has_header("Vary"));
    EXPECT_NE(mClient->Options("/collect", fromGame)->status, 204);

    // Set before the restart, which starts the backend with the new list.
    mSettings.corsOrigins = {allowed, "http://127.0.0.1:9000"};
    Restart(false, TOKEN);
    struct Case {
        std::string method;
        std::string path;
        std::string origin;
        bool readable;
    };
    const std::string other = "https://evil.example.com";
    // One origin merely begins with an allowed one, so a prefix comparison would let it in; "null"
    // is what browsers send for a page without a proper origin. The dashboard routes are asked
    // from an allowed origin and must still not be readable.
    const std::vector<Case> cases = {
        {"GET", "/config.json", allowed, true},
        {"GET", "/config.json", "http://127.0.0.1:9000", true},
        {"GET", "/config.json", other, false},
        {"GET", "/config.json", "https://games.example.com.evil.example.com", false},
        {"GET", "/config.json", "null", false},
        {"GET", "/probe", allowed, true},
        {"GET", "/api/can_show_ads?uid=a&pkg=p&placement_name=video", allowed, true},
        {"POST", "/api/game_played_event", allowed, true},  // its refusal too: the game reads the error
        {"POST", "/api/send_user_data", other, false},
        {"POST", "/collect", allowed, true},
        {"GET", "/api/stats", allowed, false},
        {"GET", "/", allowed, false},
        {"POST", "/login", allowed, false},
        {"POST", "/admin/settings", allowed, false},
    };
    for (const auto& c : cases) {
        const auto what = c.method + " " + c.path + " from " + c.origin;
        // The token is sent in each case, so a dashboard route that stays unreadable does so
        // because of its route and not for lack of a login.
        httplib::Headers headers = {{"Origin", c.origin}, {"Authorization", std::string("Bearer ") + TOKEN}};
        // Cuts off the query for the comparison below; without a '?' find gives npos and the path
        // stays whole.
        const auto path = c.path.substr(0, c.path.find('?'));
        const auto result = c.method == "GET" ? mClient->Get(c.path.c_str(), headers)
                                              : mClient->Post(c.path.c_str(), headers, "uid=a", FORM);
        ASSERT_TRUE(result) << what;
        // The origin is echoed by name and never answered with "*".
        EXPECT_EQ(allowedTo(result), c.readable ? c.origin : "") << what;
        const bool gameRoute =
            path != "/api/stats" && path != "/" && path != "/login" && path != "/admin/settings";
        // Expected on game routes even for a refused origin: without it a cache could hand the
        // answer made for one origin to another. Dashboard routes answer all origins alike and
        // carry none.
        EXPECT_EQ(result->get_header_value("Vary"), gameRoute ? "Origin" : "") << what;
        EXPECT_FALSE(result->has_header("Access-Control-Allow-Credentials")) << what;
    }

    // The browser asks first before it posts JSON lines from another site.
    httplib::Headers preflight = {{"Origin", allowed},
                                  {"Access-Control-Request-Method", "POST"},
                                  {"Access-Control-Request-Headers", "content-type"}};
    const auto asked = mClient->Options("/collect", preflight);
    ASSERT_TRUE(asked);
    // 204 is given only now that the origin is on the list; the same route did not give it before
    // the restart.
    EXPECT_EQ(asked->status, 204);
    EXPECT_EQ(allowedTo(asked), allowed);
    EXPECT_NE(asked->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    EXPECT_EQ(asked->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
    EXPECT_EQ(asked->get_header_value("Vary"), "Origin");
    // Headers is a multimap, so the entry is changed in place; inserting would add a second Origin
    // beside the first.
    preflight.find("Origin")->second = other;
    const auto refused = mClient->Options("/collect", preflight);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(allowedTo(refused), "");
    // Back to the allowed origin, so the 404s below come from the route and not from who asks.
    preflight.find("Origin")->second = allowed;
    for (const char* path : {"/admin/settings", "/api/stats", "/login", "/"}) {
        const auto dashboard = mClient->Options(path, preflight);
        ASSERT_TRUE(dashboard) << path;
        EXPECT_EQ(dashboard->status, 404) << path;
        EXPECT_EQ(allowedTo(dashboard), "") << path;
    }
}

}  // namespace
