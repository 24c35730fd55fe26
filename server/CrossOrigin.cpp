/*
 * Decides by exact string comparison which origins and paths get cross-origin headers. Covers
 * tests the path and Allows the origin; Mark and AnswerPreflight ask both before they write to the
 * response. The constructor stores the origins as given, so they must already have the form that
 * Normalised returns.
 */
#include "server/CrossOrigin.h"

#include <httplib.h>

#include <algorithm>
#include <iterator>

namespace Server {

namespace {

constexpr const char* METHODS = "GET, POST";
constexpr const char* HEADERS = "Content-Type";
constexpr const char* PREFLIGHT_SECONDS = "600";

// Knows lower case only, so Normalised lowers the text first. The colon is for a port, the
// brackets for an IPv6 address.
bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' || c == '[' ||
           c == ']';
}

}  // namespace

CrossOrigin::CrossOrigin(std::vector<std::string> allowedOrigins, std::vector<std::string> gamePaths)
    : mOrigins(std::move(allowedOrigins)), mPaths(std::move(gamePaths)) {}

bool CrossOrigin::Covers(const std::string& path) const {
    return !mOrigins.empty() && std::find(mPaths.begin(), mPaths.end(), path) != mPaths.end();
}

bool CrossOrigin::Allows(const std::string& origin) const {
    return !origin.empty() && std::find(mOrigins.begin(), mOrigins.end(), origin) != mOrigins.end();
}

void CrossOrigin::Mark(const httplib::Request& request, httplib::Response& response) const {
    if (!Covers(request.path)) {
        return;
    }
    // Set even when the origin is missing or refused, since that answer differs from the one an
    // allowed origin gets.
    response.set_header("Vary", "Origin");
    const auto origin = request.get_header_value("Origin");
    if (Allows(origin)) {
        response.set_header("Access-Control-Allow-Origin", origin);
    }
}

void CrossOrigin::AnswerPreflight(const httplib::Request& request, httplib::Response& response) const {
    if (!Covers(request.path)) {
        response.status = 404;
        return;
    }
    if (!Allows(request.get_header_value("Origin"))) {
        response.status = 403;
        return;
    }
    // Access-Control-Allow-Origin is not set here but in Mark, and a browser accepts the preflight
    // only with both on the same response.
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", METHODS);
    response.set_header("Access-Control-Allow-Headers", HEADERS);
    response.set_header("Access-Control-Max-Age", PREFLIGHT_SECONDS);
}

std::string CrossOrigin::Normalised(const std::string& text) {
    std::string origin;
    std::transform(text.begin(), text.end(), std::back_inserter(origin), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    // Drops one closing slash only; a path leaves a slash in the host part, which IsHostCharacter
    // refuses.
    if (!origin.empty() && origin.back() == '/') {
        origin.pop_back();
    }
    const auto scheme = origin.find("://");
    if (scheme == std::string::npos ||
        (origin.substr(0, scheme) != "http" && origin.substr(0, scheme) != "https")) {
        return {};
    }
    const auto host = origin.substr(scheme + 3);
    if (host.empty() || host.front() == ':' || !std::all_of(host.begin(), host.end(), IsHostCharacter)) {
        return {};
    }
    return origin;
}

}  // namespace Server
