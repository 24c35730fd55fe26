#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Server {

// Who may see and change the dashboard. The admin token is a setting (a file or
// an environment variable), never built in; without one nobody can edit, and
// the figures are shown only when the dashboard was made public.
//
// Signing in with the token gives a session cookie, not the token: a random id
// and an expiry, signed with a key derived from the token. Every instance
// given the same token accepts it, none needs to store it, and a new token
// ends every session.
class AdminAccess {
public:
    static constexpr std::int64_t SESSION_SECONDS = 12 * 3600;
    static constexpr std::string_view COOKIE = "pellmara_admin";

    AdminAccess(std::string token, bool publicDashboard);

    bool HasToken() const { return !mTokenHash.empty(); }
    bool IsPublic() const { return mPublic; }

    // A request proves the token with "Authorization: Bearer …" or carries a
    // session cookie that is still valid at nowMs.
    bool IsAdmin(std::string_view authorization, std::string_view cookieHeader, std::int64_t nowMs) const;
    bool MayRead(std::string_view authorization, std::string_view cookieHeader, std::int64_t nowMs) const;
    // The candidate is the token. Both are hashed first and the hashes compared
    // in constant time, so the time taken tells neither the token nor its length.
    bool Matches(std::string_view candidate) const;
    // Whether the request offers a token in an Authorization header at all.
    static bool OffersToken(std::string_view authorization);

    // The Set-Cookie value of a new session: not readable by scripts, never sent
    // with a request another site starts, and sent only over https when `secure`.
    std::string SessionCookie(std::int64_t nowMs, bool secure) const;
    // A cookie's value (from SessionCookie) still valid at nowMs.
    bool IsSession(std::string_view value, std::int64_t nowMs) const;

private:
    std::string mTokenHash;   // SHA-256 of the token; empty without one
    std::string mSessionKey;  // the key that signs session cookies
    bool mPublic;
};

// Reads the token from the file, or else from PELLMARA_ADMIN_TOKEN; empty when
// neither is set. Throws when the file is given but cannot be read, is empty,
// or may be read or changed by anyone but its owner (as ssh refuses such keys).
std::string LoadAdminToken(const std::string& file);

}  // namespace Server
