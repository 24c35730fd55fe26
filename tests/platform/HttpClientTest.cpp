/*
 * Checks the HTTP client over real connections to servers run by the tests: one with routes, one
 * that never answers, and an address that refuses. Send works in the background and leaves the
 * completion in a MainThreadQueue, so a callback runs only when the test's thread drains that
 * queue; GetBlocking hands its result straight back. Routes are set before a server starts, and
 * what their handlers record is read after the reply has come. The later cases cover a client or
 * app that ends with requests under way, the headless clock, and a libcurl that refuses an option.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <optional>
#include <thread>

#include "platform/headless/HeadlessApp.h"
#include "platform/net/CurlHttpTransport.h"
#include "platform/net/CurlLibrary.h"
#include "tests/support/LocalServer.h"

namespace {

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResult;
using TestSupport::LocalServer;

// Short bounds, so the tests against a silent server finish quickly.
constexpr platform::HttpTimeouts QUICK{0.5, 0.5};

using TestSupport::DrainUntil;

// Leaves the method at the request's default, which the Get routes below answer.
HttpRequest Get(const std::string& url, platform::HttpTimeouts timeouts = {}) {
    HttpRequest request;
    request.url = url;
    request.timeouts = timeouts;
    return request;
}

class HttpClientTest : public ::testing::Test {
protected:
    // Sends and waits for the completion, which must run on this thread.
    HttpResult Run(HttpRequest request) {
        // Stays empty until the completion runs, which is what the drain below waits for.
        std::optional<HttpResult> result;
        std::thread::id ranOn;
        client.Send(std::move(request), [&](const HttpResult& r) {
            result = r;
            ranOn = std::this_thread::get_id();
        });
        EXPECT_TRUE(DrainUntil(queue, [&] { return result.has_value(); }));
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        // If nothing came, the check above has already failed; an empty result lets the test go on
        // without reading an empty optional.
        return result.value_or(HttpResult{});
    }

    // Declared before the client, which is built on it, and therefore destroyed after it.
    platform::MainThreadQueue queue;
    HttpClient client{queue};
    LocalServer server;
};

TEST_F(HttpClientTest, APostCarriesItsBodyAndTypeAndTheReplyComesBackOnTheMainThreadWhenDrained) {
    std::string receivedBody;
    std::string receivedType;
    // The handler runs on a thread of the server and writes to locals of the test, which are read
    // only once the reply has been delivered.
    server.Routes().Post("/report", [&](const httplib::Request& request, httplib::Response& response) {
        receivedBody = request.body;
        receivedType = request.get_header_value("Content-Type");
        response.set_header("Retry-After", "7");
        response.set_content("{\"success\":true}", "application/json");
    });
    server.Start();

    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = server.Url("/report");
    request.body = "uid=a%20b&pkg=c";
    request.contentType = "application/x-www-form-urlencoded";
    bool done = false;
    // This first sending is about when the completion runs; the same request is sent again below
    // to look at the result itself.
    client.Send(request, [&](const HttpResult&) { done = true; });
    EXPECT_EQ(client.InFlight(), 1);
    // Nothing runs behind the main thread's back: only a drain delivers.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done);
    EXPECT_TRUE(DrainUntil(queue, [&] { return done; }));
    // The request counts as in flight until its completion has been delivered, not just until the
    // server has answered.
    EXPECT_EQ(client.InFlight(), 0);

    const HttpResult result = Run(request);
    EXPECT_FALSE(result.transportFailed);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "{\"success\":true}");
    // The server sent "Retry-After"; header names do not depend on case, and the result is asked
    // for the lower-case form.
    EXPECT_EQ(result.headers.at("retry-after"), "7");
    // The body arrives as it was given: "%20" is not encoded a second time.
    EXPECT_EQ(receivedBody, "uid=a%20b&pkg=c");
    EXPECT_EQ(receivedType, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, StatusesRedirectsAndTransportFailuresAreToldApart) {
    server.Routes().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/final", 301);
    });
    server.Routes().Get("/final", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("final page", "text/plain");
    });
    server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("not here", "text/plain");
    });
    server.Routes().Get("/huge", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
    server.Start();

    // The redirect is followed, so the result carries the status and body of the last reply, not
    // the 301.
    const HttpResult redirected = Run(Get(server.Url("/moved")));
    EXPECT_EQ(redirected.status, 200);
    EXPECT_EQ(redirected.body, "final page");

    const HttpResult missing = Run(Get(server.Url("/missing")));
    // A 404 is still an answer. Only a request that got no usable reply counts as a transport
    // failure, so callers must check the status as well.
    EXPECT_FALSE(missing.transportFailed);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.statusLine, "HTTP/1.1 404 Not Found");

    HttpRequest bounded = Get(server.Url("/huge"));
    // The page has 65536 bytes and the bound is 1000. The request fails as a whole, and the part
    // already read is not handed out.
    bounded.maxBodyBytes = 1000;
    const HttpResult huge = Run(bounded);
    EXPECT_TRUE(huge.transportFailed);
    EXPECT_EQ(huge.transportError, "reply larger than 1000 bytes");
    EXPECT_TRUE(huge.body.empty());

    const HttpResult refused = Run(Get(TestSupport::RefusedUrl()));
    EXPECT_TRUE(refused.transportFailed);
    EXPECT_FALSE(refused.transportError.empty());
    // Without a reply there is no status, so it stays 0.
    EXPECT_EQ(refused.status, 0);

    // Even an empty address is reported through the completion, so a caller has one place to
    // handle failures.
    const HttpResult noAddress = Run(Get(""));
    EXPECT_TRUE(noAddress.transportFailed);
    EXPECT_EQ(noAddress.transportError, "no address");
}

TEST(HttpClientTlsTest, APeerWhoseCertificateCannotBeVerifiedIsRefused) {
    LocalServer server(LocalServer::Tls::SelfSigned);
    server.Routes().Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secret", "text/plain");
    });
    server.Start();
    // The server itself answers a client that does not check it.
    httplib::SSLClient unchecked("127.0.0.1", server.Port());
    // Shows that the server works and would give its page away, so the refusals below can only
    // come from the certificate check.
    unchecked.enable_server_certificate_verification(false);
    const auto answer = unchecked.Get("/");
    // ASSERT, because the next line reads through the answer, which is empty if the request
    // failed.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "secret");

    platform::MainThreadQueue queue;
    HttpClient client(queue);
    std::optional<HttpResult> result;
    client.Send(Get(server.Url()), [&](const HttpResult& r) { result = r; });
    ASSERT_TRUE(DrainUntil(queue, [&] { return result.has_value(); }));
    EXPECT_TRUE(result->transportFailed);
    // Only one word is looked for, since the rest of the message comes from the libraries below.
    EXPECT_NE(result->transportError.find("certificate"), std::string::npos) << result->transportError;
    EXPECT_TRUE(result->body.empty());

    // The blocking way must check certificates just as the queued one does.
    const HttpResult probe = client.GetBlocking(server.Url(), 80);
    EXPECT_TRUE(probe.transportFailed);
    EXPECT_NE(probe.transportError.find("certificate"), std::string::npos) << probe.transportError;
}

TEST_F(HttpClientTest, AServerThatNeverAnswersEndsInATimeOutThatIsATransportFailure) {
    // With no reply at all, only the time bounds can end these requests, so both ways of sending
    // are given the short ones.
    TestSupport::SilentServer silent;
    const HttpResult result = Run(Get(silent.Url(), QUICK));
    EXPECT_TRUE(result.transportFailed);
    EXPECT_NE(result.transportError.find("timed out"), std::string::npos) << result.transportError;

    const HttpResult blocking = client.GetBlocking(silent.Url(), 80, QUICK);
    EXPECT_TRUE(blocking.transportFailed);
    EXPECT_NE(blocking.transportError.find("timed out"), std::string::npos) << blocking.transportError;
}

TEST_F(HttpClientTest, SeveralRequestsInFlightEachCompleteOnce) {
    // The reply repeats the number in the path, so an answer handed to the wrong request would be
    // noticed.
    server.Routes().Get(R"(/n/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.matches[1].str(), "text/plain");
    });
    server.Start();
    // Counted rather than flagged, so that a completion delivered twice shows up. The callbacks
    // run on this thread during the drain and need no lock.
    std::vector<int> completions(8, 0);
    std::vector<std::string> bodies(8);
    for (std::size_t i = 0; i < 8; ++i) {
        // The index is captured by value: the callbacks run after the loop, when its variable is
        // gone. The answers may come in any order, and each writes to its own slot.
        client.Send(Get(server.Url("/n/" + std::to_string(i))), [&, i](const HttpResult& result) {
            ++completions[i];
            bodies[i] = result.body;
        });
    }
    EXPECT_TRUE(DrainUntil(queue, [&] { return client.InFlight() == 0; }));
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(completions[i], 1);
        EXPECT_EQ(bodies[i], std::to_string(i));
    }
}

TEST_F(HttpClientTest, TheBlockingGetKeepsOnlyTheFirstBytesOfTheFinalPage) {
    server.Routes().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/page", 301);
    });
    server.Routes().Get("/page", [](const httplib::Request&, httplib::Response& response) {
        // Ten megabytes, far more than the 80 bytes asked for below.
        response.set_content("<html>" + std::string(10 * 1024 * 1024, 'x'), "text/html");
    });
    server.Start();
    // Here the limit cuts the page short and the request still succeeds, unlike maxBodyBytes in
    // Send, where a longer page is a failure. The result is exactly 80 bytes: 6 for "<html>" and
    // 74 of the filler.
    const HttpResult result = client.GetBlocking(server.Url("/moved"), 80);
    EXPECT_FALSE(result.transportFailed) << result.transportError;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "<html>" + std::string(74, 'x'));

    EXPECT_TRUE(client.GetBlocking(TestSupport::RefusedUrl(), 80).transportFailed);
}

TEST(HttpClientLifetimeTest, DestroyingTheClientWithRequestsInFlightNeitherHangsNorDeliversLater) {
    TestSupport::SilentServer silent;
    LocalServer server;
    server.Routes().Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    server.Start();

    // Outside the inner block, so the queue outlives the client and can still be drained
    // afterwards.
    platform::MainThreadQueue queue;
    int delivered = 0;
    {
        HttpClient client(queue);
        for (int i = 0; i < 4; ++i) {
            // These four get no answer, so the client is destroyed while they are still waiting.
            client.Send(Get(silent.Url()), [&](const HttpResult&) { ++delivered; });
        }
        client.Send(Get(server.Url()), [&](const HttpResult&) { ++delivered; });
        // Wait until the fast answer is posted but not yet drained.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Only looks at the queue and does not drain it, since a drain would deliver the answer
        // while the client still exists.
        while (queue.IsEmpty() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Without a posted answer, the drain below would prove nothing about late deliveries.
        ASSERT_FALSE(queue.IsEmpty());
    }
    // Whatever the client left in the queue must no longer reach the callbacks.
    queue.Drain();
    EXPECT_EQ(delivered, 0);
}

TEST(HttpClientLifetimeTest, AnAppQuitWithRequestsInFlightEndsCleanly) {
    TestSupport::SilentServer silent;
    int delivered = 0;
    {
        platform::HeadlessApp app;
        for (int i = 0; i < 3; ++i) {
            app.App().Http().Send(Get(silent.Url()), [&](const HttpResult&) { ++delivered; });
        }
        // Two frames run with the requests under way before the app quits; the end of the block
        // then destroys it while the server is still silent.
        app.RunFrames(2);
        app.App().Quit();
    }
    EXPECT_EQ(delivered, 0);
}

// The virtual clock of a headless run waits for the real one while a request
// is in flight, so an answer that takes 0.3 s arrives 0.3 s into the game, as
// it would in a window; without a request in flight, time runs free again.
TEST(HttpClientLifetimeTest, HeadlessTimeDoesNotRunAheadOfRealTimeWhileARequestIsInFlight) {
    LocalServer server;
    server.Routes().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        response.set_content("late", "text/plain");
    });
    server.Start();

    platform::HeadlessApp app;
    const double sentAt = app.Time();
    const auto realStart = std::chrono::steady_clock::now();
    std::optional<double> arrivedAt;
    // Notes the game time of the delivery, to be compared below with the real time that passed.
    app.App().Http().Send(Get(server.Url("/slow")), [&](const HttpResult&) { arrivedAt = app.Time(); });
    ASSERT_TRUE(app.AdvanceUntil([&] { return arrivedAt.has_value(); }, 30.0));
    const double realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();

    // Game time may lag behind on a busy machine, never run ahead.
    EXPECT_GE(*arrivedAt - sentAt, 0.2);
    // One frame of slack: the frame that delivers may start just after the answer.
    EXPECT_LE(*arrivedAt - sentAt, realSeconds + 1.0 / 30.0);

    // Idle again: a minute of game time is not a minute of waiting.
    const auto idleStart = std::chrono::steady_clock::now();
    app.Advance(60.0);
    // A clock still tied to real time would need the full 60 s here; half of that is a generous
    // bound even on a slow machine.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - idleStart).count(), 30.0);
}

// libcurl that refuses one option, as an older library refuses one it does not
// know (CURLOPT_PROTOCOLS_STR came with 7.85); every other option goes through.
std::atomic<int> refusedOption{0};

// Stands in for curl_easy_setopt, which takes one further argument whose type depends on the
// option. The argument must be read as that type and passed on as such. libcurl numbers its
// options by type, so the number decides: CURLOPT_TIMEOUT_MS is 155 and takes a long,
// CURLOPT_WRITEFUNCTION is 20011 and takes a pointer, and CURLOPT_POSTFIELDSIZE_LARGE is 30120 and
// takes a curl_off_t.
CURLcode RefusingSetopt(CURL* handle, CURLoption option, ...) {
    if (option == refusedOption.load()) {
        return CURLE_UNKNOWN_OPTION;
    }
    // Get() can give null where libcurl is not found; the test below makes sure that it does not
    // before any request is sent.
    const platform::CurlLibrary& real = *platform::CurlLibrary::Get();
    std::va_list arguments;
    va_start(arguments, option);
    CURLcode code = CURLE_OK;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        code = real.easy_setopt(handle, option, va_arg(arguments, long));
    } else if (option < CURLOPTTYPE_OFF_T) {
        code = real.easy_setopt(handle, option, va_arg(arguments, void*));  // objects and functions
    } else {
        code = real.easy_setopt(handle, option, va_arg(arguments, curl_off_t));
    }
    // Each va_start needs its va_end before the function returns, so the branches only set the
    // code.
    va_end(arguments);
    return code;
}

// Gives a copy of the real function table with one entry exchanged, so other clients keep the real
// one. It is static because the transport gets only a pointer, which has to stay valid.
const platform::CurlLibrary* RefusingLibrary() {
    static const platform::CurlLibrary library = [] {
        platform::CurlLibrary refusing = *platform::CurlLibrary::Get();
        refusing.easy_setopt = &RefusingSetopt;
        return refusing;
    }();
    return &library;
}

TEST(HttpClientOptionTest, AnOptionLibcurlRefusesStopsTheRequestWithAnError) {
    ASSERT_NE(platform::CurlLibrary::Get(), nullptr);
    // Atomic, since the handlers run on the server's threads. It counts the requests that actually
    // arrive.
    std::atomic<int> requests{0};
    LocalServer server;
    server.Routes().Post("/report", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        response.set_content("{}", "application/json");
    });
    server.Routes().Get("/page", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        response.set_content("page", "text/plain");
    });
    server.Start();
    const struct {
        CURLoption option;
        const char* name;
        bool forGet;  // set for a GET too
    } cases[] = {
        {CURLOPT_PROTOCOLS_STR, "CURLOPT_PROTOCOLS_STR", true},
        {CURLOPT_SSL_VERIFYPEER, "CURLOPT_SSL_VERIFYPEER", true},
        {CURLOPT_TIMEOUT_MS, "CURLOPT_TIMEOUT_MS", true},
        {CURLOPT_WRITEFUNCTION, "CURLOPT_WRITEFUNCTION", true},
        {CURLOPT_POSTFIELDSIZE_LARGE, "CURLOPT_POSTFIELDSIZE_LARGE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the client is made, so every option set for this case passes the new check.
        refusedOption = c.option;
        platform::MainThreadQueue queue;
        HttpClient client(queue, std::make_unique<platform::CurlHttpTransport>(&RefusingLibrary));
        HttpRequest post;
        post.method = HttpRequest::Method::Post;
        post.url = server.Url("/report");
        post.body = "uid=1";
        std::optional<HttpResult> posted;
        client.Send(post, [&](const HttpResult& result) { posted = result; });
        ASSERT_TRUE(DrainUntil(queue, [&] { return posted.has_value(); }));
        EXPECT_TRUE(posted->transportFailed);
        // The error must name the refused option, not just say that something failed.
        EXPECT_NE(posted->transportError.find(std::string("libcurl refused ") + c.name), std::string::npos)
            << posted->transportError;

        const HttpResult got = client.GetBlocking(server.Url("/page"), 80);
        // One comparison serves both outcomes: the GET must fail where it needs the refused
        // option, and succeed where only a POST sets it.
        EXPECT_EQ(got.transportFailed, c.forGet) << got.transportError;
        EXPECT_EQ(got.transportError.find(c.name) != std::string::npos, c.forGet) << got.transportError;
    }
    // Of ten requests, the five POSTs and four of the GETs must stop before they reach the server.
    // A refusal that was reported but sent anyway would raise this count.
    EXPECT_EQ(requests.load(), 1);  // the one GET that needs no refused option
}

}  // namespace
