#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpMessage.h"
#include "platform/net/HttpTransport.h"
#include "platform/routines/MainThreadQueue.h"

namespace platform {

// The engine's HTTP client. Send returns at once; the completion runs later on
// the main thread, when the frame loop drains `queue`. Several requests may be
// in flight; completions come in the order the network finishes them. The
// platform's transport carries them (libcurl on a worker thread on the
// desktop, the browser's fetch in a web build): TLS peers are verified,
// redirects are followed, every request is bounded by its time-outs; a request
// the transport cannot set up as asked (libcurl refusing one of its options)
// fails instead.
//
// Destroying the client (quitting) stops the transport at once: requests still
// in flight are abandoned and their completions never run, not even when they
// were already posted to the queue.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResult&)>;

    // The probe blocks the main thread, so it is bounded far more tightly.
    static constexpr double BLOCKING_WHOLE_SECONDS = 1.5;

    explicit HttpClient(MainThreadQueue& queue,
                        std::unique_ptr<HttpTransport> transport = HttpTransport::Create());
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread only. An empty address completes as a transport failure.
    void Send(HttpRequest request, Completion completion);
    // A GET on the calling thread: waits at most `timeouts.whole`, keeps the
    // first `maxBodyBytes` of the body (the rest is not read). In a web build
    // it does not wait: see HttpTransport::GetBlocking.
    HttpResult GetBlocking(const std::string& url, std::size_t maxBodyBytes,
                           HttpTimeouts timeouts = {BLOCKING_WHOLE_SECONDS, BLOCKING_WHOLE_SECONDS});

    // An HTTP date (a Retry-After, a Date) as the platform's HTTP library reads
    // it: seconds since 1970, or none.
    std::optional<std::time_t> ParseDate(const std::string& text) const;

    // Requests sent whose completion has not run yet (on the main thread).
    int InFlight() const { return mShared->inFlight.load(); }

private:
    struct Shared {
        std::atomic<int> inFlight{0};
        bool alive = true;  // main thread only: false once the client is gone
    };

    MainThreadQueue& mQueue;
    std::shared_ptr<Shared> mShared = std::make_shared<Shared>();
    std::unique_ptr<HttpTransport> mTransport;
};

}  // namespace platform
