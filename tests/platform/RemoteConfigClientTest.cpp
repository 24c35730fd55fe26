/*
 * Runs a RemoteConfigClient against a local HTTP server and checks what it fetches, puts in force
 * and keeps on disk. The fixture's handler answers with the status, headers and body that a test
 * has set, and its fixed clock moves only when a test moves it. Fetched values stay aside until
 * Activate puts them in force, and a state file in the data folder carries them, and any throttle,
 * to a later client on the same folder. The last test runs the client inside a headless game and
 * measures its waits in game time.
 */
#include "platform/standins/RemoteConfigClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "platform/files/FileUtil.h"
#include "platform/headless/HeadlessApp.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TestFiles.h"

namespace {

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

using platform::RemoteConfigClient;
using Status = RemoteConfigClient::LastFetchStatus;
using Reason = RemoteConfigClient::FetchFailureReason;

// sever_data is a string that itself holds JSON, so its inner quotes are escaped once here and
// come back plain from GetString. gameid_apple is empty, the same as its default.
const char* DOCUMENT = R"({"show_ads": true, "gameid_android": "9929734", "gameid_apple": "",)"
                       R"( "sever_data": "{\"base_url\":\"http://b/\",\"send_user_data\":\"user\"}"})";

// A document whose "deep" member holds lists nested `levels` deep.
std::string Nested(int levels) {
    // The enclosing object is a level of its own, so Nested(63) gives a document 64 deep. show_ads
    // stands before the lists, so a reader that kept the part before the fault would show up as a
    // true value.
    const auto count = static_cast<std::size_t>(levels);
    return R"({"show_ads": true, "deep": )" + std::string(count, '[') + std::string(count, ']') + "}";
}

// Holds what a client needs to run without a game. The queue is declared before the HTTP client
// that is built on it, and tests create their clients as locals, which end before these members
// do.
class RemoteConfigClientTest : public ::testing::Test {
protected:
    RemoteConfigClientTest() {
        // The handler reads the fields when a request arrives, not when the route is registered,
        // so a test can change the answer between two fetches. httplib calls it on a thread of the
        // server's, which is why the request count is atomic; tests set the plain fields only
        // between fetches.
        server.Routes().Get("/config.json", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.status = status;
            for (const auto& [name, value] : headers) {
                response.set_header(name, value);
            }
            response.set_content(body, "application/json");
        });
        server.Start();
    }

    std::unique_ptr<RemoteConfigClient> Client(const std::string& address,
                                               const std::string& dataFolder = {}) {
        // Without a folder of its own a client uses the fixture's, so two clients made in one test
        // share a state file, as two runs of the program would. The clock is read through the
        // fixture, so moving `now` also moves time for clients that already exist.
        auto client = std::make_unique<RemoteConfigClient>(
            http, queue, dataFolder.empty() ? folder.Path() : dataFolder, address, [this] { return now; });
        // The defaults name the same keys as DOCUMENT but with false or empty values, so a true
        // show_ads can only have come from a fetched or kept document.
        client->SetDefaults(
            {{"show_ads", false}, {"gameid_android", ""}, {"gameid_apple", ""}, {"sever_data", ""}});
        return client;
    }

    // Fetches and waits; the fetch's own answer.
    bool Fetch(RemoteConfigClient& client) {
        std::optional<bool> succeeded;
        client.Fetch([&](bool ok) { succeeded = ok; });
        // Holds for every fetch made through this helper, even one with no address or inside a
        // throttle window: the answer comes later through the queue, never from within the call to
        // Fetch.
        EXPECT_EQ(client.Info().status, Status::Pending);
        EXPECT_TRUE(TestSupport::DrainUntil(queue, [&] { return succeeded.has_value(); }));
        // If no answer came in time, the check above has already failed and this reports false.
        return succeeded.value_or(false);
    }

    platform::MainThreadQueue queue;
    platform::HttpClient http{queue};
    TestSupport::TempFolder folder;
    TestSupport::LocalServer server;
    // An arbitrary fixed start, so expected times can be compared exactly instead of within a
    // margin.
    RemoteConfigClient::TimePoint now = RemoteConfigClient::TimePoint(std::chrono::hours(500000));
    std::atomic<int> requests{0};
    int status = 200;
    std::string body = DOCUMENT;
    std::vector<std::pair<std::string, std::string>> headers;
};

TEST_F(RemoteConfigClientTest, DefaultsHoldUntilASuccessfulFetchIsActivated) {
    auto client = Client(server.Url("/config.json"));
    EXPECT_FALSE(client->GetBoolean("show_ads"));
    EXPECT_EQ(client->GetString("gameid_android"), "");

    EXPECT_TRUE(Fetch(*client));
    EXPECT_EQ(client->Info().status, Status::Success);
    EXPECT_EQ(client->Info().lastFetchTime, now);
    EXPECT_FALSE(client->GetBoolean("show_ads"));  // fetched, not yet in force

    EXPECT_TRUE(client->Activate());
    EXPECT_TRUE(client->GetBoolean("show_ads"));
    EXPECT_EQ(client->GetString("gameid_android"), "9929734");
    EXPECT_EQ(client->GetString("sever_data"), R"({"base_url":"http://b/","send_user_data":"user"})");
    // The keys come back sorted by name, not in the order of the document or of the defaults.
    EXPECT_EQ(client->Keys(),
              (std::vector<std::string>{"gameid_android", "gameid_apple", "sever_data", "show_ads"}));
    EXPECT_FALSE(client->Activate());  // nothing new
}

TEST_F(RemoteConfigClientTest, EachKindOfAnswerGivesItsFetchStatus) {
    TestSupport::SilentServer silent;
    // Each row sets what the server would answer and the address the client asks. Where the
    // address leads elsewhere or nowhere, the row's status and body play no part: /missing.json
    // has no route, so the server answers 404 by itself.
    const struct {
        const char* name;
        std::string address;
        int status;
        std::string body;
        Status expected;
        Reason reason;
    } cases[] = {
        {"document", server.Url("/config.json"), 200, DOCUMENT, Status::Success, Reason::None},
        {"not an object", server.Url("/config.json"), 200, "[1,2]", Status::Failure, Reason::Invalid},
        {"not json", server.Url("/config.json"), 200, "<html>", Status::Failure, Reason::Invalid},
        {"nested 64 deep", server.Url("/config.json"), 200, Nested(63), Status::Success, Reason::None},
        {"nested 65 deep", server.Url("/config.json"), 200, Nested(64), Status::Failure, Reason::Invalid},
        {"nested 100000 deep", server.Url("/config.json"), 200, Nested(99999), Status::Failure,
         Reason::Invalid},
        {"server error", server.Url("/config.json"), 500, DOCUMENT, Status::Failure, Reason::Error},
        {"not found", server.Url("/missing.json"), 200, DOCUMENT, Status::Failure, Reason::Error},
        {"refused", TestSupport::RefusedUrl(), 200, DOCUMENT, Status::Failure, Reason::Error},
        {"never answers", silent.Url(), 200, DOCUMENT, Status::Failure, Reason::Error},
        {"no address", "", 200, DOCUMENT, Status::Failure, Reason::Error},
    };
    for (const auto& c : cases) {
        status = c.status;
        body = c.body;
        const TestSupport::TempFolder fresh;  // no values from an earlier case
        auto client = Client(c.address, fresh.Path());
        EXPECT_EQ(Fetch(*client), c.expected == Status::Success) << c.name;
        EXPECT_EQ(client->Info().status, c.expected) << c.name;
        EXPECT_EQ(client->Info().reason, c.reason) << c.name;
        // Activate is called after failures too: it must then leave the default false in force,
        // which the next check sees because most of the failing bodies carry a true show_ads.
        client->Activate();
        EXPECT_EQ(client->GetBoolean("show_ads"), c.expected == Status::Success) << c.name;
    }
}

TEST_F(RemoteConfigClientTest, A429ThrottlesForItsRetryAfterAndKeepsTheValuesInForce) {
    auto client = Client(server.Url("/config.json"));
    ASSERT_TRUE(Fetch(*client));
    client->Activate();

    status = 429;
    headers = {{"Retry-After", "120"}};
    // The body of a 429 is valid and says false, so the check below that show_ads is still true
    // shows that it was not taken as a new document.
    body = R"({"show_ads": false})";
    EXPECT_FALSE(Fetch(*client));
    EXPECT_EQ(client->Info().reason, Reason::Throttled);
    EXPECT_EQ(client->Info().throttledUntil, now + std::chrono::seconds(120));
    EXPECT_TRUE(client->GetBoolean("show_ads"));

    // Within the window the service is not asked at all, even by a later run.
    status = 200;
    const int asked = requests;
    // A new client on the same folder, which knows of the throttle only through the state file.
    auto later = Client(server.Url("/config.json"));
    now += std::chrono::seconds(60);
    EXPECT_FALSE(Fetch(*later));
    EXPECT_EQ(later->Info().reason, Reason::Throttled);
    EXPECT_EQ(requests, asked);

    // 60 + 61 = 121 seconds have now passed since the 429, one more than the 120 it asked for, so
    // this fetch reaches the server and the count rises by exactly one.
    now += std::chrono::seconds(61);
    EXPECT_TRUE(Fetch(*later));
    EXPECT_EQ(requests, asked + 1);

    // However long a server asks for, a day at most.
    status = 429;
    for (const char* retryAfter : {"999999999999", "Fri, 31 Dec 9999 23:59:59 GMT"}) {
        headers = {{"Retry-After", retryAfter}};
        EXPECT_FALSE(Fetch(*later));
        EXPECT_EQ(later->Info().throttledUntil, now + RemoteConfigClient::LONGEST_THROTTLE) << retryAfter;
    }
}

TEST_F(RemoteConfigClientTest, ALaterRunThatCannotFetchRunsOnTheActivatedValues) {
    {
        auto first = Client(server.Url("/config.json"));
        ASSERT_TRUE(Fetch(*first));
        first->Activate();
    }
    auto offline = Client(TestSupport::RefusedUrl());
    EXPECT_FALSE(Fetch(*offline));
    offline->Activate();
    EXPECT_TRUE(offline->GetBoolean("show_ads"));
    EXPECT_EQ(offline->GetString("gameid_android"), "9929734");
    EXPECT_EQ(offline->Info().lastFetchTime, now);

    // A damaged file means defaults, not a failed start.
    for (const std::string& damaged : {std::string("{\"activ"), "{\"activated\": " + Nested(99999) + "}"}) {
        ASSERT_TRUE(platform::FileUtil::WriteAtomically(folder / RemoteConfigClient::STATE_FILE, damaged));
        // Only the start of the text goes into a failure message, since the second one is about
        // 200,000 characters long.
        EXPECT_FALSE(Client("")->GetBoolean("show_ads")) << damaged.substr(0, 20);
    }
}

TEST_F(RemoteConfigClientTest, AKeptFileThatCannotBeReadIsSaidOnceAndNeverReplaced) {
    // Two ways for the state file to be unreadable: a folder at its path can be neither read nor
    // written as a file, while a damaged file can be moved aside.
    const struct {
        const char* name;
        bool folder;  // else it holds `content`
        const char* content;
    } cases[] = {
        {"a folder in its place", true, ""},
        {"damaged", false, "{\"activ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempFolder data;
        const std::string kept = data / RemoteConfigClient::STATE_FILE;
        if (c.folder) {
            std::filesystem::create_directory(kept);
        } else {
            ASSERT_TRUE(platform::FileUtil::WriteAtomically(kept, c.content));
        }
        // Capturing starts before the client exists and ends after it is destroyed, so a warning
        // from loading, fetching, activating or shutting down would count towards the single one
        // allowed.
        testing::internal::CaptureStderr();
        {
            auto client = Client(server.Url("/config.json"), data.Path());
            ASSERT_TRUE(Fetch(*client));
            client->Activate();
            EXPECT_TRUE(client->GetBoolean("show_ads"));  // the run goes on with what it fetched
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Occurrences(errors, "pellmara: warning:"), 1) << errors;
        EXPECT_NE(errors.find(kept), std::string::npos) << errors;
        if (c.folder) {
            EXPECT_TRUE(std::filesystem::is_directory(kept));
        } else {
            // The damaged bytes survive unchanged under a numbered name beside the original. That
            // frees the path for a new state file, which the next client reads without any fetch.
            EXPECT_EQ(platform::FileUtil::Read(kept + ".corrupt-1"), c.content);
            EXPECT_TRUE(Client("", data.Path())->GetBoolean("show_ads"));  // kept anew
        }
    }
}

TEST_F(RemoteConfigClientTest, ADocumentAsLargeAsAFetchTakesIsKeptForALaterRun) {
    // Six hundred thousand numbers three lists deep: 1.2 MB fetched, more than
    // 4 MiB were each on a line of its own.
    std::string numbers;
    for (int i = 0; i < 600000; ++i) {
        numbers += i == 0 ? "1" : ",1";
    }
    // The text has to pass twice, once as an answer and once as the state file. If the file were
    // written with a line for each number, its size would grow several times over and reading it
    // back could fail.
    body = R"({"show_ads": true, "wide": [[[)" + numbers + "]]]}";
    {
        auto first = Client(server.Url("/config.json"));
        ASSERT_TRUE(Fetch(*first));
        first->Activate();
    }
    // This client has no address and never fetches, so true can only come from the file.
    EXPECT_TRUE(Client("")->GetBoolean("show_ads"));
}

TEST_F(RemoteConfigClientTest, BooleansAndTextsFollowTheServicesConversions) {
    // None of these keys has a default, so each result is a conversion of the fetched value. Words
    // count in any letter case, a number is true unless zero, and an object or null is false.
    body =
        R"({"t":"TRUE","one":"1","yes":"yes","on":"On","f":"false","zero":0,"n":2,"b":true,"o":{"a":1},"nul":null})";
    auto client = Client(server.Url("/config.json"));
    ASSERT_TRUE(Fetch(*client));
    client->Activate();
    for (const char* key : {"t", "one", "yes", "on", "n", "b"}) {
        EXPECT_TRUE(client->GetBoolean(key)) << key;
    }
    for (const char* key : {"f", "zero", "o", "nul", "absent"}) {
        EXPECT_FALSE(client->GetBoolean(key)) << key;
    }
    EXPECT_EQ(client->GetString("n"), "2");
    EXPECT_EQ(client->GetString("b"), "true");
    // An object is given back as compact JSON text, while null and an absent key both give an
    // empty string.
    EXPECT_EQ(client->GetString("o"), R"({"a":1})");
    EXPECT_EQ(client->GetString("nul"), "");
    EXPECT_EQ(client->GetString("absent"), "");
}

}  // namespace

namespace {

// In a running game: the fetch gives up on a silent server within its bound
// of game time, and answers a refused one at once. The margin is half a second:
// on a loaded machine the answer reaches the game some frames after the bound.
TEST(RemoteConfigClientInAGameTest, AFetchEndsWithinItsBoundOfGameTime) {
    TestSupport::SilentServer silent;
    const struct {
        std::string address;
        double atMost;
    } cases[] = {
        {silent.Url("/config.json"), RemoteConfigClient::FETCH_TIMEOUTS.whole + 0.5},
        {TestSupport::RefusedUrl("/config.json"), 0.5},
        {"", 0.5},
    };
    for (const auto& c : cases) {
        // A fresh game for each row, so neither kept state nor a pending request carries over. The
        // client is declared after it and so is destroyed first, while the game's queue and HTTP
        // client still exist.
        platform::HeadlessApp app;
        RemoteConfigClient client(app.App().Http(), app.App().Queue(), app.DataFolder(), c.address);
        const double start = app.Time();
        bool done = false;
        client.Fetch([&](bool) { done = true; });
        ASSERT_TRUE(app.AdvanceUntil([&] { return done; }, 10.0)) << c.address;
        EXPECT_LE(app.Time() - start, c.atMost) << c.address;
        EXPECT_EQ(client.Info().reason, RemoteConfigClient::FetchFailureReason::Error);
    }
}

}  // namespace
