/*
 * Carries HTTP requests to the page and routes its answers back to their callbacks. Begin files a
 * callback under a request number and hands the page that number together with the transport's
 * own. The page answers through pellmara_fetch_finished, which builds the result, and Finished
 * uses both numbers to find the transport and then the callback. GetBlocking takes the same path,
 * but its callback stores the reply for later calls to return.
 */
#include "platform/web/FetchHttpTransport.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace platform {

namespace {

// The transports alive, by the number the page knows them by.
std::map<int, FetchHttpTransport*>& Transports() {
    static std::map<int, FetchHttpTransport*> transports;
    return transports;
}

int NextTransportId() {
    static int next = 1;
    return next++;
}

// Rounds up and never goes below 1, so a tiny or zero bound doesn't reach the page as 0: 0.0004 s
// gives 1, 1.5 s gives 1500.
double Milliseconds(double seconds) {
    return std::max(1.0, std::ceil(seconds * 1000.0));
}

// "name: value" lines, names already in lower case (the browser's Headers).
std::map<std::string, std::string> HeadersFrom(const char* lines) {
    std::map<std::string, std::string> headers;
    std::istringstream text(lines != nullptr ? lines : "");
    std::string line;
    while (std::getline(text, line)) {
        // Splits at the first ": " only, so a value may contain another. A line without one is
        // dropped, and a repeated name keeps its last value.
        const auto colon = line.find(": ");
        if (colon != std::string::npos) {
            headers[line.substr(0, colon)] = line.substr(colon + 2);
        }
    }
    return headers;
}

}  // namespace

}  // namespace platform

// The page's half: js/fetch-transport.js.
extern "C" {
void pellmara_fetch_start(int transport, int id, int post, const char* url, const char* body, int bodyLength,
                          const char* contentType, double timeoutMilliseconds, double maxBytes,
                          int keepFirstBytes);
void pellmara_fetch_abort(int transport);
double pellmara_fetch_parse_date(const char* text);

// Called by the page when request `id` ended: `error` is set for a transport
// failure, else `status`, its text and the headers describe the reply.
EMSCRIPTEN_KEEPALIVE void pellmara_fetch_finished(int transport, int id, int status, const char* statusText,
                                                  const char* headers, const char* body, int bodyLength,
                                                  const char* error) {
    platform::HttpResult result;
    if (error != nullptr) {
        result = platform::HttpResult::Failure(error);
    } else {
        result.status = status;
        result.statusLine = "HTTP/1.1 " + std::to_string(status);
        if (statusText != nullptr && *statusText != '\0') {
            result.statusLine += std::string(" ") + statusText;
        }
        result.headers = platform::HeadersFrom(headers);
        // The length is passed along because a body may hold zero bytes, which would end a plain C
        // string early.
        result.body.assign(body != nullptr ? body : "", static_cast<std::size_t>(bodyLength));
    }
    platform::FetchHttpTransport::Finished(transport, id, std::move(result));
}
}

namespace platform {

std::unique_ptr<HttpTransport> HttpTransport::Create() {
    return std::make_unique<FetchHttpTransport>();
}

FetchHttpTransport::FetchHttpTransport() : mId(NextTransportId()) {
    Transports()[mId] = this;
}

FetchHttpTransport::~FetchHttpTransport() {
    // Unregistered before the abort, so an answer arriving from here on finds no transport and its
    // callback isn't run.
    Transports().erase(mId);
    pellmara_fetch_abort(mId);
}

void FetchHttpTransport::Start(HttpRequest request, Done done) {
    Begin(request, false, std::move(done));
}

int FetchHttpTransport::Begin(const HttpRequest& request, bool keepFirstBytes, Done done) {
    // A refused address completes at once, inside the caller's own call. The 0 returned matches no
    // request, since numbering starts at 1.
    if (!IsWebAddress(request.url)) {
        done(HttpResult::Failure("not an http or https address: " + request.url));
        return 0;
    }
    const int id = mNextRequest++;
    // Filed before the page is asked, so an answer finds its callback however early it comes.
    mPending[id] = std::move(done);
    const bool post = request.method == HttpRequest::Method::Post;
    pellmara_fetch_start(mId, id, post ? 1 : 0, request.url.c_str(), request.body.data(),
                         static_cast<int>(request.body.size()), request.contentType.c_str(),
                         Milliseconds(request.timeouts.whole), static_cast<double>(request.maxBodyBytes),
                         keepFirstBytes ? 1 : 0);
    return id;
}

HttpResult FetchHttpTransport::GetBlocking(const std::string& url, std::size_t maxBodyBytes,
                                           HttpTimeouts timeouts) {
    if (!IsWebAddress(url)) {
        return HttpResult::Failure("not an http or https address: " + url);
    }
    // One request per address at a time: while it is in flight, further calls send nothing, and
    // their cap and time-out have no effect. The callback clears the mark on failure too, so a
    // later call can ask again.
    if (mAsking.insert(url).second) {
        HttpRequest request;
        request.url = url;
        request.timeouts = timeouts;
        request.maxBodyBytes = maxBodyBytes;
        Begin(request, true, [this, url](HttpResult result) {
            mAsking.erase(url);
            mLastAnswers[url] = std::move(result);
        });
    }
    const auto last = mLastAnswers.find(url);
    return last != mLastAnswers.end() ? last->second : HttpResult::Failure("no answer from " + url + " yet");
}

std::optional<std::time_t> FetchHttpTransport::ParseDate(const std::string& text) const {
    const double milliseconds = pellmara_fetch_parse_date(text.c_str());
    // A text the browser can't read as a date comes back as NaN. Flooring keeps times before 1970
    // in their own second: -1 ms gives -1, where a plain cast would give 0.
    if (!std::isfinite(milliseconds)) {
        return std::nullopt;
    }
    return static_cast<std::time_t>(std::floor(milliseconds / 1000.0));
}

void FetchHttpTransport::Finished(int transport, int id, HttpResult result) {
    const auto found = Transports().find(transport);
    if (found == Transports().end()) {
        return;  // the transport is gone
    }
    FetchHttpTransport& self = *found->second;
    const auto pending = self.mPending.find(id);
    if (pending == self.mPending.end()) {
        return;
    }
    // Moved out and erased before it runs, because the callback may start new requests or destroy
    // this transport; `self` must not be touched after the call. A second answer to the same
    // number finds nothing and is ignored.
    Done done = std::move(pending->second);
    self.mPending.erase(pending);
    done(std::move(result));
}

}  // namespace platform
