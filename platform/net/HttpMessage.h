#pragma once

#include <cstddef>
#include <map>
#include <string>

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

    static HttpResult Failure(std::string error) {
        HttpResult result;
        result.transportFailed = true;
        result.transportError = std::move(error);
        return result;
    }
};

// Only web addresses are requested: "http://" or "https://" and a host, any
// letter case.
bool IsWebAddress(const std::string& url);

}  // namespace platform
