#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "server/AdminAccess.h"
#include "server/SignInLimit.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Server {

// The way to the dashboard: the sign-in page and form at /login, and the check
// every admin route makes. Wrong tokens are counted per client address, and an
// address that has sent too many is answered 429 until it may try again.
class AdminGate {
public:
    using Clock = std::function<std::int64_t()>;  // milliseconds since the epoch

    AdminGate(AdminAccess access, std::string publicUrl, std::vector<std::string> trustedProxies,
              Clock clock);

    void AddRoutes(httplib::Server& http);

    // Whether the request may read (or, with `edit`, change) the dashboard;
    // otherwise the response's status is set: 401, 403 without a token at all,
    // or 429 with Retry-After.
    bool Allowed(const httplib::Request& request, httplib::Response& response, bool edit);
    bool IsAdmin(const httplib::Request& request) const;
    bool HasToken() const { return mAccess.HasToken(); }

private:
    void SignIn(const httplib::Request& request, httplib::Response& response);

    AdminAccess mAccess;
    std::string mPublicUrl;
    std::vector<std::string> mTrustedProxies;
    Clock mClock;
    SignInLimit mLimit;
};

}  // namespace Server
