#pragma once

#include <string>
#include <string_view>

namespace Server {

// Who may see and change the dashboard. The admin token is a setting (a file or
// an environment variable), never built in; without one nobody can edit, and
// the figures are shown only when the dashboard was made public.
class AdminAccess {
public:
    AdminAccess(std::string token, bool publicDashboard);

    bool HasToken() const { return !mToken.empty(); }
    bool IsPublic() const { return mPublic; }

    // A request proves the token with "Authorization: Bearer …" or the
    // dashboard's cookie.
    bool IsAdmin(std::string_view authorization, std::string_view cookieHeader) const;
    bool MayRead(std::string_view authorization, std::string_view cookieHeader) const;
    bool Matches(std::string_view candidate) const;

    // The cookie set after a good sign-in: not readable by scripts and never
    // sent along with a request another site starts.
    std::string SessionCookie() const;

    static constexpr std::string_view COOKIE = "pellmara_admin";

private:
    std::string mToken;
    bool mPublic;
};

// Reads the token from the file, or else from PELLMARA_ADMIN_TOKEN; empty when
// neither is set. Throws when the file is given but cannot be read or is empty.
std::string LoadAdminToken(const std::string& file);

}  // namespace Server
