#pragma once

#include <string>
#include <vector>

namespace httplib {
struct Request;
}

namespace Server {

// The client's address: the peer's, or, when the peer is one of the trusted
// reverse proxies, the address that proxy added last to X-Forwarded-For (the
// one it saw; what came before it the client may have written itself).
std::string ClientAddress(const httplib::Request& request, const std::vector<std::string>& trustedProxies);

// Whether the client reached us over https: the public address is https, or a
// trusted proxy says so in X-Forwarded-Proto.
bool ReachedOverHttps(const httplib::Request& request, const std::string& publicUrl,
                      const std::vector<std::string>& trustedProxies);

}  // namespace Server
