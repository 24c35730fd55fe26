// The admin side over HTTP: who may see and change the dashboard, the session
// a sign-in gives, the hold on wrong tokens, and the operator's routes.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/SignInLimit.h"
#include "tests/server/BackendHttpFixture.h"

namespace {

using nlohmann::json;
using ServerTest::BackendHttpTest;
using ServerTest::FORM;
using ServerTest::TOKEN;

TEST_F(BackendHttpTest, FiguresAndDashboardNeedTheTokenUnlessPublic) {
    auto anonymous = mClient->Get("/api/stats");
    ExpectRefused(anonymous, 401, "figures without the token");
    httplib::Headers wrong = {{"Authorization", "Bearer s3cret-tokem"}};
    ExpectRefused(mClient->Get("/api/stats", wrong), 401, "figures with a wrong token");
    auto page = mClient->Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 401);
    EXPECT_NE(page->body.find("name=\"token\""), std::string::npos);  // the sign-in form instead

    Restart(true, TOKEN);
    auto open = mClient->Get("/api/stats");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->status, 200);
    auto openPage = mClient->Get("/");
    ASSERT_TRUE(openPage);
    EXPECT_EQ(openPage->status, 200);
    EXPECT_NE(openPage->body.find("disabled"), std::string::npos);  // read-only without the token
    auto edit = Post("/admin/settings", "interstitial_gap_minutes=9");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->status, 401);

    Restart(false, "");  // no token at all: closed, and nobody can sign in
    auto closed = mClient->Get("/");
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->status, 403);
    auto signIn = Post("/login", "token=");
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->status, 401);
}

TEST_F(BackendHttpTest, SigningInLetsTheFormChangeThePolicy) {
    auto wrong = Post("/login", "token=guess");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 401);
    EXPECT_FALSE(wrong->has_header("Set-Cookie"));

    auto signIn = Post("/login", std::string("token=") + TOKEN);
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->status, 303);
    const auto cookie = signIn->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    EXPECT_EQ(cookie.find(TOKEN), std::string::npos);  // a session, not the token
    httplib::Headers session = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
    httplib::Headers tokenAsCookie = {{"Cookie", std::string("pellmara_admin=") + TOKEN}};
    auto notASession = mClient->Post("/admin/settings", tokenAsCookie, "interstitial_gap_minutes=3", FORM);
    ASSERT_TRUE(notASession);
    EXPECT_EQ(notASession->status, 401);

    auto refused = mClient->Post("/admin/settings", session, "game_id=12&interstitial_gap_minutes=3", FORM);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    auto saved = mClient->Post("/admin/settings", session,
                               "game_id=2000002&ad_video=on&interstitial_gap_minutes=0", FORM);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 303);

    const auto settings = mStorage->Settings();
    EXPECT_EQ(settings.at("show_ads"), "off");  // an unticked box is off
    EXPECT_EQ(settings.at("ads.video"), "on");
    EXPECT_EQ(settings.at("ads.defaultBanner"), "off");
    EXPECT_EQ(settings.at("game_id"), "2000002");
    auto document = json::parse(mClient->Get("/config.json")->body);
    EXPECT_EQ(document["show_ads"], false);
    EXPECT_EQ(document["gameid_android"], "6711002");
}

// The session ends after its time, and is sent only over https when the
// backend is reached that way.
TEST_F(BackendHttpTest, ASessionRunsOutAndIsHttpsOnlyBehindHttps) {
    const auto signIn = [&](const httplib::Headers& headers = {}) {
        auto reply = mClient->Post("/login", headers, std::string("token=") + TOKEN, FORM);
        EXPECT_TRUE(reply && reply->status == 303);
        return reply ? reply->get_header_value("Set-Cookie") : std::string();
    };
    const auto cookie = signIn();
    EXPECT_EQ(cookie.find("Secure"), std::string::npos);
    httplib::Headers session = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
    EXPECT_EQ(mClient->Get("/api/stats", session)->status, 200);
    mNow += Server::AdminAccess::SESSION_SECONDS * 1000;
    EXPECT_EQ(mClient->Get("/api/stats", session)->status, 401);

    // Behind a proxy that says the client came over https.
    mSettings.trustedProxies = {"127.0.0.1"};
    Restart(false, TOKEN);
    EXPECT_NE(signIn({{"X-Forwarded-Proto", "https"}}).find("; Secure"), std::string::npos);
    EXPECT_EQ(signIn().find("Secure"), std::string::npos);
    mSettings.trustedProxies.clear();
    mSettings.publicUrl = "https://games.example.com";
    Restart(false, TOKEN);
    EXPECT_NE(signIn().find("; Secure"), std::string::npos);
}

// Wrong tokens are counted per client address, in the form and in the
// Authorization header alike; behind a trusted proxy the address is the one
// the proxy saw.
TEST_F(BackendHttpTest, AnAddressSendingWrongTokensIsHeldOff) {
    mSettings.trustedProxies = {"127.0.0.1"};
    Restart(false, TOKEN);
    const auto from = [](const char* address) { return httplib::Headers{{"X-Forwarded-For", address}}; };
    for (int i = 0; i < 4; ++i) {
        auto wrong = mClient->Post("/login", from("203.0.113.5"), "token=guess" + std::to_string(i), FORM);
        ASSERT_TRUE(wrong);
        EXPECT_EQ(wrong->status, 401);
    }
    auto headers =
        from("198.51.100.1, 203.0.113.5");  // what came before the proxy's own entry is the client's
    headers.emplace("Authorization", "Bearer guess");
    EXPECT_EQ(mClient->Get("/api/stats", headers)->status, 401);
    auto held = mClient->Post("/login", from("203.0.113.5"), std::string("token=") + TOKEN, FORM);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->status, 429);  // even the right token, until the wait is over
    EXPECT_EQ(held->get_header_value("Retry-After"), "60");
    headers = from("203.0.113.5");
    headers.emplace("Authorization", std::string("Bearer ") + TOKEN);
    EXPECT_EQ(mClient->Get("/api/stats", headers)->status, 429);
    EXPECT_EQ(mClient->Post("/login", from("203.0.113.6"), std::string("token=") + TOKEN, FORM)->status, 303);

    mNow += Server::SignInLimit::REFILL_MS;
    EXPECT_EQ(mClient->Get("/api/stats", headers)->status, 200);
}

TEST_F(BackendHttpTest, TheHealthCheckIsOpenAndTheFiguresNeedTheToken) {
    const auto health = mClient->Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(json::parse(health->body)["status"], "ok");
    ASSERT_TRUE(Post("/api/game_played_event", "uid=a&pkg=p&won=True&round=3"));
    ASSERT_TRUE(Post("/api/game_played_event", "uid=a"));
    ASSERT_TRUE(mClient->Get("/made/up/path"));
    ASSERT_TRUE(mClient->Get("/api/can_show_ads?uid=a&pkg=p&placement_name=video"));

    ExpectRefused(mClient->Get("/metrics"), 401, "the figures without the token");
    Restart(true, TOKEN);  // a public dashboard does not open them either
    ExpectRefused(mClient->Get("/metrics"), 401, "the figures of a public dashboard without the token");
    Restart(false, TOKEN);
    ASSERT_TRUE(Post("/api/game_played_event", "uid=a&pkg=p&won=True&round=3"));
    ASSERT_TRUE(Post("/api/game_played_event", "uid=a"));
    ASSERT_TRUE(mClient->Get("/made/up/path"));
    ASSERT_TRUE(mClient->Get("/another/made/up/path"));
    const auto figures = mClient->Get("/metrics", {{"Authorization", std::string("Bearer ") + TOKEN}});
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->status, 200);
    EXPECT_EQ(figures->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    for (const char* line :
         {"pellmara_backend_info{version=\"0.1.0\"} 1\n",
          "pellmara_http_requests_total{route=\"/api/game_played_event\",status=\"200\"} 1\n",
          "pellmara_http_requests_total{route=\"/api/game_played_event\",status=\"400\"} 1\n",
          "pellmara_http_requests_total{route=\"other\",status=\"404\"} 2\n",
          "pellmara_http_request_duration_seconds_count{route=\"/api/game_played_event\"} 2\n",
          "pellmara_http_request_duration_seconds_bucket{route=\"other\",le=\"+Inf\"} 2\n",
          "# TYPE pellmara_database_transactions_total counter\n"}) {
        EXPECT_NE(figures->body.find(line), std::string::npos) << line << figures->body;
    }
    EXPECT_NE(figures->body.find("pellmara_database_transactions_total{engine=\"sqlite\"} "),
              std::string::npos);
    // At least this client's connection is open; one the front has not yet seen
    // closed (the start-up probe's, on a busy machine) may still be counted.
    const std::string gauge = "\npellmara_http_open_connections ";
    const auto at = figures->body.find(gauge);
    ASSERT_NE(at, std::string::npos) << figures->body;
    EXPECT_GE(std::stoi(figures->body.substr(at + gauge.size())), 1) << figures->body;
    EXPECT_EQ(figures->body.find("made/up"), std::string::npos);  // made-up paths grow no series
}

}  // namespace
