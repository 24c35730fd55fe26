#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/HttpTransport.h"

namespace platform {

struct CurlLibrary;

// libcurl's multi interface on one worker thread, which starts (and opens the
// library) with the first request. TLS peers are verified, redirects are
// followed (http and https only), every request is bounded by its time-outs; a
// request whose options libcurl does not all take fails instead. Completions
// run on the worker. Destroying the transport stops the worker at once:
// requests still in flight are abandoned and never complete.
class CurlHttpTransport final : public HttpTransport {
public:
    // Opens the network library (CurlLibrary::Get when none is given; tests
    // hand in a library that refuses what an older one would).
    using LibraryOpener = const CurlLibrary* (*)();
    explicit CurlHttpTransport(LibraryOpener openLibrary = nullptr);
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    void Start(HttpRequest request, Done done) override;
    HttpResult GetBlocking(const std::string& url, std::size_t maxBodyBytes, HttpTimeouts timeouts) override;
    // libcurl's curl_getdate (none while the library cannot be opened).
    std::optional<std::time_t> ParseDate(const std::string& text) const override;

private:
    struct Job {
        HttpRequest request;
        Done done;
    };
    struct Transfer;

    // The worker opens the network library, then runs the transfers until the transport goes.
    void WorkerLoop();
    void RunTransfers(const CurlLibrary& curl, void* multi);
    void FailWaitingJobs();

    LibraryOpener mOpenLibrary;
    std::mutex mMutex;
    std::vector<Job> mIncoming;
    bool mStopping = false;
    bool mUnavailable = false;           // the network library could not start
    const CurlLibrary* mCurl = nullptr;  // set by the worker
    void* mMulti = nullptr;              // CURLM* while the worker runs (woken under mMutex)
    std::thread mWorker;
};

}  // namespace platform
