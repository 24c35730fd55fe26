/*
 * Decides who may edit the dashboard, by the admin token itself or by a signed session cookie.
 * LoadAdminToken yields the token, the constructor keeps its hash and a signing key derived from
 * it, and IsAdmin tries the Authorization header before the cookie. SessionCookie and IsSession
 * are two halves of one format: a change to the fields or the signed part in one must be matched
 * in the other. With an empty token both secrets stay empty and every proof fails.
 */
#include "server/AdminAccess.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "server/Secrets.h"

namespace Server {

namespace {

constexpr std::string_view BEARER = "Bearer ";
constexpr std::string_view SESSION_FORM = "v1";

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string_view CookieValue(std::string_view header, std::string_view name) {
    // Takes one part between semicolons per pass. For "a=1; pellmara_admin=v1.x" the first part
    // fails, the second loses its leading space and gives "v1.x"; with no match the result is
    // empty, which IsSession refuses.
    while (!header.empty()) {
        const auto end = header.find(';');
        auto part = header.substr(0, end);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        // The length test comes first so that part[name.size()] exists, and the "=" keeps a longer
        // name with the same start from matching.
        if (part.size() > name.size() && part.substr(0, name.size()) == name && part[name.size()] == '=') {
            return part.substr(name.size() + 1);
        }
        if (end == std::string_view::npos) {
            break;
        }
        header.remove_prefix(end + 1);
    }
    return {};
}

// The token is given in a header and a form, so it holds only characters
// that travel as they are.
bool IsPlainText(std::string_view token) {
    for (char c : token) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain && std::string_view("._~+/=-").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::string Mode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

}  // namespace

AdminAccess::AdminAccess(std::string token, bool publicDashboard) : mPublic(publicDashboard) {
    if (!token.empty()) {
        mTokenHash = Sha256(token);
        mSessionKey = HmacSha256(token, "pellmara-backend admin sessions");
    }
}

bool AdminAccess::Matches(std::string_view candidate) const {
    return HasToken() && SameBytes(Sha256(candidate), mTokenHash);
}

bool AdminAccess::OffersToken(std::string_view authorization) {
    // substr shortens to what is there, so a header shorter than the prefix compares unequal
    // instead of throwing.
    return authorization.substr(0, BEARER.size()) == BEARER;
}

bool AdminAccess::IsAdmin(std::string_view authorization, std::string_view cookieHeader,
                          std::int64_t nowMs) const {
    // A wrong bearer token is not final: the cookie may still prove a session.
    if (OffersToken(authorization) && Matches(authorization.substr(BEARER.size()))) {
        return true;
    }
    return IsSession(CookieValue(cookieHeader, COOKIE), nowMs);
}

bool AdminAccess::MayRead(std::string_view authorization, std::string_view cookieHeader,
                          std::int64_t nowMs) const {
    return mPublic || IsAdmin(authorization, cookieHeader, nowMs);
}

// A session is "v1.EXPIRY.ID.SIGNATURE": the expiry in seconds since the epoch,
// 128 random bits, and HMAC-SHA-256 over the rest, all in plain digits.
std::string AdminAccess::SessionCookie(std::int64_t nowMs, bool secure) const {
    // At nowMs 1000000 this is 1000 + 43200 = 44200; IsSession then accepts the cookie through
    // second 44199 and refuses it at 44200.
    const auto expiry = std::to_string(nowMs / 1000 + SESSION_SECONDS);
    const auto signedPart = std::string(SESSION_FORM) + "." + expiry + "." + Hex(RandomBytes(16));
    const auto value = signedPart + "." + Hex(HmacSha256(mSessionKey, signedPart));
    return std::string(COOKIE) + "=" + value + "; Path=/; Max-Age=" + std::to_string(SESSION_SECONDS) +
           "; HttpOnly; SameSite=Strict" + (secure ? "; Secure" : "");
}

bool AdminAccess::IsSession(std::string_view value, std::int64_t nowMs) const {
    if (!HasToken()) {
        return false;
    }
    // No field written by SessionCookie holds a dot, so the last dot splits the signature from the
    // signed text.
    const auto lastDot = value.rfind('.');
    if (lastDot == std::string_view::npos) {
        return false;
    }
    const auto signedPart = value.substr(0, lastDot);
    if (!SameBytes(Hex(HmacSha256(mSessionKey, signedPart)), value.substr(lastDot + 1))) {
        return false;
    }
    // Signed by us: the form is ours, and only the expiry is left to check.
    const auto expiryStart = SESSION_FORM.size() + 1;
    // Passing this also means that at least three characters are there, so the substr below cannot
    // start past the end; strtoll then stops at the dot before the random id.
    if (signedPart.substr(0, expiryStart) != std::string(SESSION_FORM) + ".") {
        return false;
    }
    const auto expiry = std::strtoll(std::string(signedPart.substr(expiryStart)).c_str(), nullptr, 10);
    return nowMs / 1000 < expiry;
}

std::string LoadAdminToken(const std::string& file) {
    // A named file wins outright: its failures throw and never fall back to the environment
    // variable.
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot read the admin token file " + file);
        }
        struct stat status {};
        // 077 covers the bits of the group and of others: 0640 & 077 = 040 is refused, 0600 gives
        // 0.
        if (stat(file.c_str(), &status) == 0 && (status.st_mode & 077) != 0) {
            throw std::runtime_error("the admin token file " + file +
                                     " may be read or changed by others (mode " + Mode(status.st_mode) +
                                     "); keep it to its owner: chmod 600 " + file);
        }
        std::ostringstream text;
        text << in.rdbuf();
        auto token = Trimmed(text.str());
        if (token.empty()) {
            throw std::runtime_error("the admin token file " + file + " is empty");
        }
        if (!IsPlainText(token)) {
            throw std::runtime_error("the admin token may hold only letters, digits and . _ ~ + / = -");
        }
        return token;
    }
    const char* variable = std::getenv("PELLMARA_ADMIN_TOKEN");
    // Unset and blank both end as empty text, which passes IsPlainText and means that there is no
    // token.
    auto token = variable != nullptr ? Trimmed(variable) : std::string();
    if (!IsPlainText(token)) {
        throw std::runtime_error("PELLMARA_ADMIN_TOKEN may hold only letters, digits and . _ ~ + / = -");
    }
    return token;
}

}  // namespace Server
