/*
 * Works out who a client is and whether it came over https. Forwarding headers count only when the
 * peer's address exactly matches an entry in the trusted list; otherwise they are ignored.
 */
#include "server/ClientAddress.h"

#include <httplib.h>

#include <algorithm>

namespace Server {

namespace {

bool FromTrustedProxy(const httplib::Request& request, const std::vector<std::string>& trustedProxies) {
    return std::find(trustedProxies.begin(), trustedProxies.end(), request.remote_addr) !=
           trustedProxies.end();
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string ClientAddress(const httplib::Request& request, const std::vector<std::string>& trustedProxies) {
    if (!FromTrustedProxy(request, trustedProxies)) {
        return request.remote_addr;
    }
    const auto forwarded = request.get_header_value("X-Forwarded-For");
    const auto comma = forwarded.rfind(',');
    // "a, b" gives "b"; without a comma the whole value is taken. A missing header or a blank last
    // entry falls back to the peer's address.
    const auto last = Trimmed(comma == std::string::npos ? forwarded : forwarded.substr(comma + 1));
    return last.empty() ? request.remote_addr : last;
}

bool ReachedOverHttps(const httplib::Request& request, const std::string& publicUrl,
                      const std::vector<std::string>& trustedProxies) {
    // A https public address settles it for all requests, without looking at the peer.
    if (publicUrl.rfind("https://", 0) == 0) {
        return true;
    }
    return FromTrustedProxy(request, trustedProxies) &&
           request.get_header_value("X-Forwarded-Proto") == "https";
}

}  // namespace Server
