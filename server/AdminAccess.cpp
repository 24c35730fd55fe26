#include "server/AdminAccess.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Server {

namespace {

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string_view CookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        const auto end = header.find(';');
        auto part = header.substr(0, end);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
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

// The token travels in a cookie, so it holds only characters a cookie keeps as they are.
bool IsCookieSafe(std::string_view token) {
    for (char c : token) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain && std::string_view("._~+/=-").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

AdminAccess::AdminAccess(std::string token, bool publicDashboard)
    : mToken(std::move(token)), mPublic(publicDashboard) {}

bool AdminAccess::Matches(std::string_view candidate) const {
    // Compares every byte whatever the first difference, so the time taken
    // tells nothing about how much of a guess was right.
    if (mToken.empty() || candidate.size() != mToken.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (std::size_t i = 0; i < mToken.size(); ++i) {
        difference = static_cast<unsigned char>(difference | (mToken[i] ^ candidate[i]));
    }
    return difference == 0;
}

bool AdminAccess::IsAdmin(std::string_view authorization, std::string_view cookieHeader) const {
    constexpr std::string_view BEARER = "Bearer ";
    if (authorization.substr(0, BEARER.size()) == BEARER && Matches(authorization.substr(BEARER.size()))) {
        return true;
    }
    return Matches(CookieValue(cookieHeader, COOKIE));
}

bool AdminAccess::MayRead(std::string_view authorization, std::string_view cookieHeader) const {
    return mPublic || IsAdmin(authorization, cookieHeader);
}

std::string AdminAccess::SessionCookie() const {
    return std::string(COOKIE) + "=" + mToken + "; Path=/; HttpOnly; SameSite=Strict";
}

std::string LoadAdminToken(const std::string& file) {
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot read the admin token file " + file);
        }
        std::ostringstream text;
        text << in.rdbuf();
        auto token = Trimmed(text.str());
        if (token.empty()) {
            throw std::runtime_error("the admin token file " + file + " is empty");
        }
        if (!IsCookieSafe(token)) {
            throw std::runtime_error("the admin token may hold only letters, digits and . _ ~ + / = -");
        }
        return token;
    }
    const char* variable = std::getenv("PELLMARA_ADMIN_TOKEN");
    auto token = variable != nullptr ? Trimmed(variable) : std::string();
    if (!IsCookieSafe(token)) {
        throw std::runtime_error("PELLMARA_ADMIN_TOKEN may hold only letters, digits and . _ ~ + / = -");
    }
    return token;
}

}  // namespace Server
