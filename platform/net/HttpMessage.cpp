/*
 * Tells whether an address has an http or https scheme and a host.
 */
#include "platform/net/HttpMessage.h"

#include <algorithm>
#include <cctype>

namespace platform {

bool IsWebAddress(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    const std::size_t host = colon + 3;
    return host < url.size() && url[host] != '/' && url[host] != '?' && url[host] != '#';
}

}  // namespace platform
