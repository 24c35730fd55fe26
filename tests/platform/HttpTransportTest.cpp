// The HTTP client over a transport of the test's own: what the client keeps
// (the count in flight, the main thread, nothing after it is gone) whatever
// carries the requests; and which addresses a transport may ask at all.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace platform {
namespace {

// Keeps what it was asked; the test answers, from wherever it likes.
class HeldTransport final : public HttpTransport {
public:
    // A request waits here with its callback until the test calls done itself, so the test decides
    // when an answer comes and whether it comes at all.
    struct Held {
        HttpRequest request;
        Done done;
    };
    // Both references point at locals of the test, because the client owns the transport and
    // destroys it: what was held, and the fact of the destruction, stay readable afterwards.
    // Declare them before the client so that they outlive it.
    explicit HeldTransport(std::vector<Held>& held, bool& destroyed) : mHeld(held), mDestroyed(destroyed) {}
    ~HeldTransport() override { mDestroyed = true; }
    void Start(HttpRequest request, Done done) override {
        mHeld.push_back({std::move(request), std::move(done)});
    }
    // Answers on the spot and echoes the address, which shows that the client handed it through
    // unchanged; the size limit and the timeouts are ignored.
    HttpResult GetBlocking(const std::string& url, std::size_t, HttpTimeouts) override {
        HttpResult result;
        result.status = 200;
        result.body = "asked " + url;
        return result;
    }
    // Knows a single date, so a match proves that the client asks its transport rather than
    // parsing by itself.
    std::optional<std::time_t> ParseDate(const std::string& text) const override {
        return text == "Sun, 06 Nov 1994 08:49:37 GMT" ? std::optional<std::time_t>(784111777) : std::nullopt;
    }

private:
    std::vector<Held>& mHeld;
    bool& mDestroyed;
};

HttpResult Ok(std::string body) {
    HttpResult result;
    result.status = 200;
    result.body = std::move(body);
    return result;
}

TEST(HttpTransportTest, ACompletionRunsOnceOnTheMainThreadAndTheCountFollowsIt) {
    MainThreadQueue queue;
    std::vector<HeldTransport::Held> held;
    bool destroyed = false;
    HttpClient client(queue, std::make_unique<HeldTransport>(held, destroyed));
    std::vector<std::string> answers;
    HttpRequest request;
    request.url = "https://example.org/a";
    client.Send(request, [&](const HttpResult& result) { answers.push_back(result.body); });
    // A default request has an empty address. The client answers it without the transport, yet
    // through the same queue, so it counts as in flight until the drain.
    client.Send(HttpRequest{}, [&](const HttpResult& result) { answers.push_back(result.transportError); });
    ASSERT_EQ(held.size(), 1u) << "an empty address never reaches the transport";
    EXPECT_EQ(held[0].request.url, "https://example.org/a");
    EXPECT_EQ(client.InFlight(), 2);

    // Answering only posts the completion; the count falls when Drain runs it, not when the
    // transport is finished.
    held[0].done(Ok("first"));
    EXPECT_TRUE(answers.empty()) << "completions wait for the main thread's queue";
    EXPECT_EQ(client.InFlight(), 2);
    queue.Drain();
    // The refusal was queued during Send, before the transport answered, so it comes first
    // although it was sent second.
    EXPECT_EQ(answers, (std::vector<std::string>{"no address", "first"}));
    EXPECT_EQ(client.InFlight(), 0);

    EXPECT_EQ(client.GetBlocking("https://example.org/probe", 80).body, "asked https://example.org/probe");
    EXPECT_TRUE(client.GetBlocking("", 80).transportFailed);
    EXPECT_EQ(client.ParseDate("Sun, 06 Nov 1994 08:49:37 GMT"), std::optional<std::time_t>(784111777));
    EXPECT_EQ(client.ParseDate("soon"), std::nullopt);
}

TEST(HttpTransportTest, AnAnswerThatComesAfterTheClientIsGoneRunsNothing) {
    MainThreadQueue queue;
    std::vector<HeldTransport::Held> held;
    bool destroyed = false;
    int ran = 0;
    {
        HttpClient client(queue, std::make_unique<HeldTransport>(held, destroyed));
        HttpRequest request;
        request.url = "http://example.org/late";
        client.Send(request, [&](const HttpResult&) { ++ran; });
        client.Send(request, [&](const HttpResult&) { ++ran; });
        // The completion is still in the queue when the scope closes and the client is destroyed,
        // so the later Drain meets it with no client left and must skip the callback.
        held[0].done(Ok("posted before the client went"));
    }
    EXPECT_TRUE(destroyed) << "the client takes its transport with it";
    queue.Drain();
    EXPECT_EQ(ran, 0);
}

TEST(HttpTransportTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    struct Case {
        const char* url;
        bool web;
    };
    // The scheme is matched without regard to case. A host must follow the two slashes directly: a
    // path, a query or the end of the text in its place is refused.
    for (const Case c : {Case{"http://example.org/probe", true}, Case{"HTTPS://example.org", true},
                         Case{"https://127.0.0.1:8080/collect", true}, Case{"http://[::1]/config.json", true},
                         Case{"https:///path", false}, Case{"https://", false}, Case{"https://?q", false},
                         Case{"ftp://example.org/file", false}, Case{"file:///etc/passwd", false},
                         Case{"data:text/plain,hello", false}, Case{"javascript:alert(1)", false},
                         Case{"/config.json", false}, Case{"example.org", false}, Case{"", false}}) {
        EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;
    }
}

}  // namespace
}  // namespace platform
