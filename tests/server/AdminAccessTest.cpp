// The admin token and its sessions: a cookie is a signed random id with an
// expiry, never the token; and an address that keeps sending wrong tokens is
// held off.
#include <gtest/gtest.h>

#include "server/AdminAccess.h"
#include "server/SignInLimit.h"

namespace {

using Server::AdminAccess;

// Times passed in are milliseconds, while the expiry inside a cookie is in seconds, hence the
// division by 1000 below.
constexpr std::int64_t NOW = 1'800'000'000'000;
constexpr const char* TOKEN = "the-admin-token";

// Takes the text between the first '=' and the first ';', so "name=abc; HttpOnly" gives "abc".
// With no semicolon the rest of the string is returned.
std::string ValueOf(const std::string& setCookie) {
    const auto start = setCookie.find('=') + 1;
    return setCookie.substr(start, setCookie.find(';') - start);
}

TEST(AdminAccessTest, ASessionIsASignedIdThatRunsOutAndNotTheToken) {
    const AdminAccess access(TOKEN, false);
    const auto cookie = access.SessionCookie(NOW, false);
    const auto value = ValueOf(cookie);
    EXPECT_EQ(cookie.find(TOKEN), std::string::npos);
    EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("; SameSite=Strict"), std::string::npos);
    EXPECT_NE(cookie.find("; Max-Age=43200"), std::string::npos);
    EXPECT_EQ(cookie.find("Secure"), std::string::npos);
    EXPECT_NE(access.SessionCookie(NOW, true).find("; Secure"), std::string::npos);
    EXPECT_NE(ValueOf(access.SessionCookie(NOW, false)), value);  // each session its own id

    // The expiry stands in the value as readable seconds, so a later one can be written over it:
    // ten years after NOW is 2115360000. The signature must then no longer fit.
    const auto expiry = std::to_string(NOW / 1000 + AdminAccess::SESSION_SECONDS);
    auto longer = value;
    longer.replace(longer.find(expiry), expiry.size(), std::to_string(NOW / 1000 + 10 * 365 * 86400));
    auto otherId = value;
    // Turning 'a' into 'b' and anything else into 'a' makes sure the character changes; always
    // writing 'a' could leave the value as it was.
    otherId[value.size() - 70] = otherId[value.size() - 70] == 'a' ? 'b' : 'a';
    // The end is exclusive: one second before the expiry the session holds, at the expiry itself
    // it does not.
    const struct {
        const char* what;
        std::string value;
        std::int64_t at;
        bool valid;
    } cases[] = {
        {"while it lasts", value, NOW + 1000, true},
        {"just before it runs out", value, NOW + AdminAccess::SESSION_SECONDS * 1000 - 1000, true},
        {"once it has run out", value, NOW + AdminAccess::SESSION_SECONDS * 1000, false},
        {"the token itself", TOKEN, NOW, false},
        {"with its expiry pushed back", longer, NOW, false},
        {"with another id", otherId, NOW, false},
        {"signed for another token", ValueOf(AdminAccess("another-token", false).SessionCookie(NOW, false)),
         NOW, false},
        {"empty", "", NOW, false},
        {"no signature", "v1." + expiry + ".00", NOW, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(access.IsSession(c.value, c.at), c.valid) << c.what;
        // The Authorization argument is empty, so the cookie alone decides, and IsAdmin must agree
        // with IsSession in each case.
        EXPECT_EQ(access.IsAdmin("", std::string(AdminAccess::COOKIE) + "=" + c.value, c.at), c.valid)
            << c.what;
    }
    EXPECT_FALSE(AdminAccess("", true).IsSession(value, NOW));  // no token, no sessions
}

TEST(AdminAccessTest, OnlyTheWholeTokenMatches) {
    const AdminAccess access(TOKEN, false);
    EXPECT_TRUE(access.Matches(TOKEN));
    EXPECT_TRUE(access.IsAdmin(std::string("Bearer ") + TOKEN, "", NOW));
    // A shortened token, a longer one and one in capitals all fail, so the match is exact in
    // length and letter case.
    for (const std::string wrong : {"", "the-admin-toke", "the-admin-tokenX", "THE-ADMIN-TOKEN", "x"}) {
        EXPECT_FALSE(access.Matches(wrong)) << wrong;
        EXPECT_FALSE(access.IsAdmin("Bearer " + wrong, "", NOW)) << wrong;
    }
    // With no token configured an empty one must not match, or a blank sign-in would be let in.
    EXPECT_FALSE(AdminAccess("", false).Matches(""));
}

TEST(SignInLimitTest, AnAddressGetsFiveWrongTokensThenOneAMinute) {
    Server::SignInLimit limit;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(limit.MayTry("198.51.100.7", NOW + i)) << i;
        limit.Failed("198.51.100.7", NOW + i);
    }
    EXPECT_FALSE(limit.MayTry("198.51.100.7", NOW + 10));
    // A try is allowed again at NOW + 60000, which is 59.99 seconds from here, so the wait is
    // rounded up to 60.
    EXPECT_EQ(limit.WaitSeconds("198.51.100.7", NOW + 10), 60);
    EXPECT_TRUE(limit.MayTry("198.51.100.8", NOW + 10));  // another address is not held off
    EXPECT_FALSE(limit.MayTry("198.51.100.7", NOW + 59000));
    EXPECT_TRUE(limit.MayTry("198.51.100.7", NOW + 60000));
    // The minute gave back one try and this failure uses it up, so a second later the address is
    // refused again.
    limit.Failed("198.51.100.7", NOW + 60000);
    EXPECT_FALSE(limit.MayTry("198.51.100.7", NOW + 61000));  // one more, not five
    EXPECT_TRUE(limit.MayTry("198.51.100.7", NOW + 5 * 60000 + 60000));
}

}  // namespace
