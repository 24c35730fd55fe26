/*
 * Carries HTTP requests over libcurl in two ways: queued requests share one worker thread, and a
 * blocking GET runs on the caller's thread. Start puts a job in mIncoming and wakes the worker;
 * RunTransfers turns it into a Transfer, adds that to the multi handle and runs the job's callback
 * when libcurl reports the end. Both ways use Transfer, where Prepare must come before the
 * transfer and Finish after it. mMutex guards the queue, the flags and the published multi handle,
 * so callers and the worker agree on whether that handle exists.
 */
#include "platform/net/CurlHttpTransport.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/net/CurlLibrary.h"

namespace platform {

namespace {

constexpr long MAX_REDIRECTS = 10;
constexpr int IDLE_POLL_MILLISECONDS = 1000;

// At least 1, because libcurl does not take 0 as a short time-out but as no limit or its own
// default: 1.5 gives 1500, while 0.0004 would be cut to 0 and becomes 1.
long Milliseconds(double seconds) {
    return std::max(1L, static_cast<long>(seconds * 1000.0));
}

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    return text.substr(start);
}

}  // namespace

// One request on its way: the easy handle and everything libcurl writes into
// or reads from while it runs.
struct CurlHttpTransport::Transfer {
    explicit Transfer(const CurlLibrary& library) : curl(library) {}

    const CurlLibrary& curl;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    Job job;
    HttpResult result;
    std::size_t maxBodyBytes = 0;
    bool truncateBody = false;  // keep the first bytes instead of failing
    bool truncated = false;
    bool overflowed = false;
    char errorText[CURL_ERROR_SIZE] = {};
    std::string refusal;  // the first option libcurl refused

    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The handle goes first: until it is cleaned up it still points at the header list and at
        // errorText.
        if (easy != nullptr) {
            curl.easy_cleanup(easy);
        }
        curl.slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        std::string& body = transfer.result.body;
        // With a limit of 10 and 8 bytes held, a chunk of 5 is over: truncation appends 2 and ends
        // at 10, otherwise nothing is added and the request fails. A body of exactly the limit
        // passes.
        if (body.size() + bytes > transfer.maxBodyBytes) {
            if (transfer.truncateBody) {
                body.append(data, transfer.maxBodyBytes - body.size());
                transfer.truncated = true;
            } else {
                transfer.overflowed = true;
            }
            return 0;  // stops the transfer
        }
        body.append(data, bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto& result = static_cast<Transfer*>(self)->result;
        const size_t bytes = size * count;
        const std::string line = Trimmed(std::string(data, bytes));
        if (line.rfind("HTTP/", 0) == 0) {
            // Each response of a redirect chain starts anew; the last one counts.
            result.statusLine = line;
            result.headers.clear();
        } else if (const auto colon = line.find(':'); colon != std::string::npos) {
            // Split at the first colon, so the value may hold more of them, as an address in a
            // Location header does. The blank line that ends the headers has none and is skipped.
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            result.headers[name] = Trimmed(line.substr(colon + 1));
        }
        return bytes;
    }

    // Sets every option of the request; empty when it is ready, else why not.
    // An option libcurl refuses (one an older library does not know, say the
    // http/https-only restriction) stops the request: it never runs without it.
    std::string Prepare() {
        easy = curl.easy_init();
        if (easy == nullptr) {
            return "cannot make a request";
        }
        const HttpRequest& request = job.request;
        Set(CURLOPT_URL, "CURLOPT_URL", request.url.c_str());
        // Without this libcurl may use signals to time out name lookups, which does not suit a
        // program with several threads.
        Set(CURLOPT_NOSIGNAL, "CURLOPT_NOSIGNAL", 1L);
        Set(CURLOPT_PROTOCOLS_STR, "CURLOPT_PROTOCOLS_STR", "http,https");
        Set(CURLOPT_REDIR_PROTOCOLS_STR, "CURLOPT_REDIR_PROTOCOLS_STR", "http,https");
        Set(CURLOPT_FOLLOWLOCATION, "CURLOPT_FOLLOWLOCATION", 1L);
        Set(CURLOPT_MAXREDIRS, "CURLOPT_MAXREDIRS", MAX_REDIRECTS);
        Set(CURLOPT_SSL_VERIFYPEER, "CURLOPT_SSL_VERIFYPEER", 1L);
        Set(CURLOPT_SSL_VERIFYHOST, "CURLOPT_SSL_VERIFYHOST", 2L);
        Set(CURLOPT_CONNECTTIMEOUT_MS, "CURLOPT_CONNECTTIMEOUT_MS", Milliseconds(request.timeouts.connect));
        Set(CURLOPT_TIMEOUT_MS, "CURLOPT_TIMEOUT_MS", Milliseconds(request.timeouts.whole));
        Set(CURLOPT_USERAGENT, "CURLOPT_USERAGENT", "Pellmara/" PELLMARA_VERSION);
        Set(CURLOPT_ERRORBUFFER, "CURLOPT_ERRORBUFFER", errorText);
        Set(CURLOPT_WRITEFUNCTION, "CURLOPT_WRITEFUNCTION", &Transfer::OnBody);
        Set(CURLOPT_WRITEDATA, "CURLOPT_WRITEDATA", this);
        Set(CURLOPT_HEADERFUNCTION, "CURLOPT_HEADERFUNCTION", &Transfer::OnHeader);
        Set(CURLOPT_HEADERDATA, "CURLOPT_HEADERDATA", this);
        if (request.method == HttpRequest::Method::Post) {
            Set(CURLOPT_POST, "CURLOPT_POST", 1L);
            // Libcurl does not copy the body, so the job must be in place before Prepare and stay
            // there until the transfer ends. The explicit size below lets the body hold zero
            // bytes.
            Set(CURLOPT_POSTFIELDS, "CURLOPT_POSTFIELDS", request.body.c_str());
            Set(CURLOPT_POSTFIELDSIZE_LARGE, "CURLOPT_POSTFIELDSIZE_LARGE",
                static_cast<curl_off_t>(request.body.size()));
            // No 100-continue round trip: some servers never answer it.
            headerList = curl.slist_append(headerList, "Expect:");
            if (!request.contentType.empty()) {
                // slist_append copies the text, so the temporary may go. The handle does not copy
                // the list, which therefore lives until the destructor.
                headerList = curl.slist_append(headerList, ("Content-Type: " + request.contentType).c_str());
            }
            Set(CURLOPT_HTTPHEADER, "CURLOPT_HTTPHEADER", headerList);
        }
        return refusal;
    }

    // The first option refused is kept; the ones after it are not tried.
    template <class Value>
    void Set(CURLoption option, const char* name, Value value) {
        if (!refusal.empty()) {
            return;
        }
        // The value travels through variable arguments, so its type must be exactly what the
        // option expects: 1L rather than 1, curl_off_t for the large size.
        if (const CURLcode code = curl.easy_setopt(easy, option, value); code != CURLE_OK) {
            refusal = std::string("libcurl refused ") + name + ": " + curl.easy_strerror(code);
        }
    }

    void Finish(CURLcode code) {
        // The 0 that OnBody returns ends the transfer as CURLE_WRITE_ERROR. When the body was cut
        // on purpose that still counts as a reply, and its status is read as usual.
        if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && truncated)) {
            curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
            return;
        }
        result.transportFailed = true;
        result.status = 0;
        if (overflowed) {
            result.transportError = "reply larger than " + std::to_string(maxBodyBytes) + " bytes";
        } else {
            result.transportError = errorText[0] != '\0' ? errorText : curl.easy_strerror(code);
        }
        result.body.clear();
    }
};

std::unique_ptr<HttpTransport> HttpTransport::Create() {
    return std::make_unique<CurlHttpTransport>();
}

CurlHttpTransport::CurlHttpTransport(LibraryOpener openLibrary)
    : mOpenLibrary(openLibrary != nullptr ? openLibrary : &CurlLibrary::Get) {}

CurlHttpTransport::~CurlHttpTransport() {
    {
        // The wakeup cuts the worker's poll short; without it the join could wait up to
        // IDLE_POLL_MILLISECONDS. With mMulti still null there is no poll to cut: a worker that is
        // just starting sees mStopping on its first pass.
        const std::lock_guard lock(mMutex);
        mStopping = true;
        if (mMulti != nullptr) {
            mCurl->multi_wakeup(static_cast<CURLM*>(mMulti));
        }
    }
    if (mWorker.joinable()) {
        mWorker.join();
    }
}

void CurlHttpTransport::Start(HttpRequest request, Done done) {
    Job job{std::move(request), std::move(done)};
    // The worker, and with it the network library, starts with the first request.
    if (!mWorker.joinable()) {
        mWorker = std::thread([this] { WorkerLoop(); });
    }
    {
        const std::lock_guard lock(mMutex);
        if (!mUnavailable) {
            mIncoming.push_back(std::move(job));
            // Null while the worker is still opening the library; its first pass then finds the
            // job in mIncoming without being woken.
            if (mMulti != nullptr) {
                mCurl->multi_wakeup(static_cast<CURLM*>(mMulti));
            }
            return;
        }
    }
    job.done(HttpResult::Failure("HTTP is unavailable"));
}

void CurlHttpTransport::WorkerLoop() {
    const CurlLibrary* curl = mOpenLibrary();
    CURLM* multi = curl != nullptr ? curl->multi_init() : nullptr;
    {
        // Published together, so no job falls between: one queued before this is failed by
        // FailWaitingJobs, and a later one sees mUnavailable in Start.
        const std::lock_guard lock(mMutex);
        mCurl = curl;
        mMulti = multi;
        mUnavailable = multi == nullptr;
    }
    if (multi == nullptr) {
        FailWaitingJobs();
        return;
    }
    RunTransfers(*curl, multi);
    // Held so that the destructor cannot wake a handle that is being freed. RunTransfers has
    // already destroyed its transfers, whose easy handles must go before the multi handle.
    const std::lock_guard lock(mMutex);
    curl->multi_cleanup(multi);
    mMulti = nullptr;
}

void CurlHttpTransport::FailWaitingJobs() {
    std::vector<Job> waiting;
    {
        // Swapped out so that the callbacks run with the mutex free; one that called Start would
        // otherwise deadlock.
        const std::lock_guard lock(mMutex);
        waiting.swap(mIncoming);
    }
    for (Job& job : waiting) {
        job.done(HttpResult::Failure("HTTP is unavailable"));
    }
}

void CurlHttpTransport::RunTransfers(const CurlLibrary& curl, CURLM* multi) {
    std::vector<std::unique_ptr<Transfer>> running;
    for (;;) {
        std::vector<Job> incoming;
        {
            const std::lock_guard lock(mMutex);
            // Checked before the queue is taken: jobs still waiting at a stop are dropped without
            // a callback.
            if (mStopping) {
                break;
            }
            incoming.swap(mIncoming);
        }
        for (Job& job : incoming) {
            // On the heap, so the address given to libcurl holds while the vector moves its
            // pointers about.
            auto transfer = std::make_unique<Transfer>(curl);
            transfer->maxBodyBytes = job.request.maxBodyBytes;
            transfer->job = std::move(job);
            if (std::string failure = transfer->Prepare(); !failure.empty()) {
                transfer->job.done(HttpResult::Failure(std::move(failure)));
                continue;
            }
            curl.multi_add_handle(multi, transfer->easy);
            running.push_back(std::move(transfer));
        }
        int stillRunning = 0;
        curl.multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl.multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            const auto found = std::find_if(running.begin(), running.end(), [&](const auto& transfer) {
                return transfer->easy == message->easy_handle;
            });
            if (found == running.end()) {
                continue;
            }
            std::unique_ptr<Transfer> transfer = std::move(*found);
            running.erase(found);
            // The result is read before the handle is removed, because the removal invalidates
            // libcurl's message.
            transfer->Finish(message->data.result);
            curl.multi_remove_handle(multi, transfer->easy);
            transfer->job.done(std::move(transfer->result));
        }
        // Sleeps until a socket is ready, a libcurl timer is due, a wakeup arrives or the idle
        // time is over. A wakeup sent before the poll begins makes it return at once, so a job
        // queued during this pass does not wait.
        curl.multi_poll(multi, nullptr, 0, IDLE_POLL_MILLISECONDS, nullptr);
    }
    // The handles must leave the multi handle before `running` is destroyed on return, which
    // cleans them up.
    for (const auto& transfer : running) {
        curl.multi_remove_handle(multi, transfer->easy);
    }
}

HttpResult CurlHttpTransport::GetBlocking(const std::string& url, std::size_t maxBodyBytes,
                                          HttpTimeouts timeouts) {
    // Uses an easy handle of its own, so it needs neither the worker nor the mutex, and its job
    // has no callback.
    const CurlLibrary* curl = mOpenLibrary();
    if (curl == nullptr) {
        return HttpResult::Failure("HTTP is unavailable");
    }
    Transfer transfer(*curl);
    transfer.job.request.url = url;
    transfer.job.request.timeouts = timeouts;
    transfer.maxBodyBytes = maxBodyBytes;
    transfer.truncateBody = true;
    if (std::string failure = transfer.Prepare(); !failure.empty()) {
        return HttpResult::Failure(std::move(failure));
    }
    transfer.Finish(curl->easy_perform(transfer.easy));
    return transfer.result;
}

std::optional<std::time_t> CurlHttpTransport::ParseDate(const std::string& text) const {
    // A reply was read, so the network library is open.
    const CurlLibrary* curl = CurlLibrary::Get();
    // curl_getdate gives -1 for text it cannot read; 0, the first second of 1970, is a valid date.
    const time_t date = curl != nullptr ? curl->getdate(text.c_str(), nullptr) : -1;
    return date < 0 ? std::nullopt : std::optional<std::time_t>(date);
}

}  // namespace platform
