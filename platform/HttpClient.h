#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/MainThreadQueue.h"

namespace platform {

// Bounds of one request, in seconds. A server that accepts the connection and
// then never answers would otherwise hold a request (and whoever waits on it)
// for ever.
struct HttpTimeouts {
    static constexpr double CONNECT = 5.0;
    static constexpr double WHOLE = 15.0;
    double connect = CONNECT;
    double whole = WHOLE;
};

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::string body;         // POST only
    std::string contentType;  // POST only; empty: none is sent
    HttpTimeouts timeouts;
    // A reply body larger than this fails the request (a server cannot make
    // the game hold an unbounded reply in memory).
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
};

// What came back. A transport failure (no connection, refused, name not
// found, time-out, TLS, oversized reply) has no status; otherwise `status` is
// the final status after redirects, `statusLine` its first line
// ("HTTP/1.1 404 Not Found") and `headers` its headers, names in lower case.
struct HttpResult {
    bool transportFailed = false;
    std::string transportError;
    long status = 0;
    std::string statusLine;
    std::map<std::string, std::string> headers;
    std::string body;

    bool IsSuccessStatus() const { return !transportFailed && status >= 200 && status < 300; }
};

// The engine's HTTP client: libcurl's multi interface on one worker thread.
// Send returns at once; the completion runs later on the main thread, when the
// frame loop drains `queue`. Several requests may be in flight; completions
// come in the order the network finishes them. TLS peers are verified,
// redirects are followed, every request is bounded by its time-outs; a
// request whose options libcurl does not all take fails instead.
//
// Destroying the client (quitting) stops the worker at once: requests still in
// flight are abandoned and their completions never run, not even when they
// were already posted to the queue.
struct CurlLibrary;

class HttpClient {
public:
    using Completion = std::function<void(const HttpResult&)>;

    // The probe blocks the main thread, so it is bounded far more tightly.
    static constexpr double BLOCKING_WHOLE_SECONDS = 1.5;

    // Opens the network library (CurlLibrary::Get when none is given; tests
    // hand in a library that refuses what an older one would).
    using LibraryOpener = const CurlLibrary* (*)();
    explicit HttpClient(MainThreadQueue& queue, LibraryOpener openLibrary = nullptr);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread only. An empty address completes as a transport failure.
    void Send(HttpRequest request, Completion completion);
    // A GET on the calling thread: waits at most `timeouts.whole`, keeps the
    // first `maxBodyBytes` of the body (the rest is not read).
    HttpResult GetBlocking(const std::string& url, std::size_t maxBodyBytes,
                           HttpTimeouts timeouts = {BLOCKING_WHOLE_SECONDS, BLOCKING_WHOLE_SECONDS});

    // Requests sent whose completion has not run yet (on the main thread).
    int InFlight() const { return mShared->inFlight.load(); }

private:
    struct Shared {
        std::atomic<int> inFlight{0};
        bool alive = true;  // main thread only: false once the client is gone
    };
    struct Job {
        HttpRequest request;
        Completion completion;
    };
    struct Transfer;

    // The worker opens the network library, then runs the transfers until the client goes.
    void WorkerLoop();
    void RunTransfers(const CurlLibrary& curl, void* multi);
    void FailWaitingJobs();
    void Deliver(Job job, HttpResult result);

    MainThreadQueue& mQueue;
    LibraryOpener mOpenLibrary;
    std::shared_ptr<Shared> mShared = std::make_shared<Shared>();
    std::mutex mMutex;
    std::vector<Job> mIncoming;
    bool mStopping = false;
    bool mUnavailable = false;           // the network library could not start
    const CurlLibrary* mCurl = nullptr;  // set by the worker
    void* mMulti = nullptr;              // CURLM* while the worker runs (woken under mMutex)
    std::thread mWorker;
};

}  // namespace platform
