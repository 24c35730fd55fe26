#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/HttpMessage.h"

namespace platform {

// What carries the HTTP client's requests on this platform: libcurl on a
// worker thread on the desktop (CurlHttpTransport), the browser's fetch in a
// web build (platform/web/FetchHttpTransport). The client above it keeps the
// count of requests in flight and hands completions to the main thread.
class HttpTransport {
public:
    // Called once per request, on any thread; never after the transport is gone.
    using Done = std::function<void(HttpResult)>;

    // This platform's transport.
    static std::unique_ptr<HttpTransport> Create();

    virtual ~HttpTransport() = default;

    // Starts `request` (its address is a web address) and returns at once.
    virtual void Start(HttpRequest request, Done done) = 0;
    // A GET answered on the calling thread within `timeouts`, keeping the first
    // `maxBodyBytes` of the body. Where nothing may block (a browser) the answer
    // is the last one the address gave, and each call asks it anew for the next.
    virtual HttpResult GetBlocking(const std::string& url, std::size_t maxBodyBytes,
                                   HttpTimeouts timeouts) = 0;
    // An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT", and the older forms) as
    // seconds since 1970; none when it is not one.
    virtual std::optional<std::time_t> ParseDate(const std::string& text) const = 0;
};

}  // namespace platform
