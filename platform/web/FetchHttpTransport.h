#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/net/HttpTransport.h"

namespace platform {

// HTTP through the browser's fetch (js/fetch-transport.js): every request is
// asynchronous and bounded as on the desktop: one time-out for the whole
// request (a browser does not tell connecting apart; the connect bound is
// within it), a reply larger than its cap is cut off and fails, and only http
// and https addresses are asked. Redirects are followed by the browser.
// Completions run on the main thread, between frames. Destroying the
// transport aborts what is in flight; nothing completes afterwards.
//
// Nothing may block a page, so GetBlocking answers with the last reply the
// address gave (a transport failure until one came) and asks it anew, without
// waiting, for the next call.
class FetchHttpTransport final : public HttpTransport {
public:
    FetchHttpTransport();
    ~FetchHttpTransport() override;
    FetchHttpTransport(const FetchHttpTransport&) = delete;
    FetchHttpTransport& operator=(const FetchHttpTransport&) = delete;

    void Start(HttpRequest request, Done done) override;
    HttpResult GetBlocking(const std::string& url, std::size_t maxBodyBytes, HttpTimeouts timeouts) override;
    // The browser's own reading of a date (Date.parse).
    std::optional<std::time_t> ParseDate(const std::string& text) const override;

    // The page's answer to request `id` of transport `transport` (js/fetch-transport.js).
    static void Finished(int transport, int id, HttpResult result);

private:
    // `keepFirstBytes`: a body over the cap is cut to it instead of failing.
    int Begin(const HttpRequest& request, bool keepFirstBytes, Done done);

    int mId;
    int mNextRequest = 1;
    std::map<int, Done> mPending;
    std::map<std::string, HttpResult> mLastAnswers;  // of GetBlocking's addresses
    std::set<std::string> mAsking;                   // GetBlocking's addresses in flight
};

}  // namespace platform
