// The page's address as the web build's command line: what a query string
// means once the program's own parser has read it.
#include "app/WebCommandLine.h"

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace Game {
namespace {

// The port is part of the origin, so the default addresses expected below also prove that it is
// carried over.
constexpr const char* ORIGIN = "https://cards.example.org:8443";

struct Parsed {
    std::optional<CommandLine> line;
    std::string error;
    std::vector<std::string> ignored;
};

// Runs the page's two steps in order: Arguments turns the query into an argument list and puts the
// names it drops in ignored, then CommandLine::Parse reads that list. When the parser refuses an
// argument, line stays empty and error holds the reason. A dropped name is no error.
Parsed Parse(std::string_view query, const std::string& origin = ORIGIN) {
    Parsed parsed;
    const auto args = WebCommandLine::Arguments(query, origin, parsed.ignored);
    parsed.line = CommandLine::Parse(args, parsed.error, nullptr);
    return parsed;
}

TEST(WebCommandLineTest, TheQueryStringMeansWhatTheOptionsMeanOnTheDesktop) {
    const Parsed parsed = Parse("autoplay&games=3&seed=5&dev&gallery&speed=fast");
    ASSERT_TRUE(parsed.line) << parsed.error;
    EXPECT_TRUE(parsed.line->autoplay);
    EXPECT_TRUE(parsed.line->dev);
    EXPECT_TRUE(parsed.line->gallery);
    EXPECT_EQ(parsed.line->games, 3);
    EXPECT_EQ(parsed.line->seed, 5u);
    EXPECT_EQ(parsed.line->speed, "f");
    EXPECT_TRUE(parsed.ignored.empty());

    // A switch may carry a value: 0 and false turn it off, 1 turns it on, just as the bare name
    // does.
    const Parsed off = Parse("autoplay=0&dev=false&gallery=1");
    ASSERT_TRUE(off.line) << off.error;
    EXPECT_FALSE(off.line->autoplay);
    EXPECT_FALSE(off.line->dev);
    EXPECT_TRUE(off.line->gallery);
}

TEST(WebCommandLineTest, ByDefaultThePageTalksToTheBackendItCameFrom) {
    const Parsed parsed = Parse("autoplay");
    ASSERT_TRUE(parsed.line) << parsed.error;
    EXPECT_EQ(parsed.line->remoteConfigUrl, "https://cards.example.org:8443/config.json");
    EXPECT_EQ(parsed.line->collectorUrl, "https://cards.example.org:8443/collect");
    EXPECT_EQ(parsed.line->probeUrl, "https://cards.example.org:8443/probe");

    // Two separate ways to run without a backend: the offline name despite a usable origin, and an
    // empty origin that leaves nothing to build the defaults from.
    for (const auto& [query, origin] : {std::pair<std::string, std::string>{"offline", ORIGIN},
                                        std::pair<std::string, std::string>{"autoplay", ""}}) {
        const Parsed offline = Parse(query, origin);
        ASSERT_TRUE(offline.line) << offline.error;
        EXPECT_TRUE(offline.line->remoteConfigUrl.empty()) << query << " from '" << origin << "'";
        EXPECT_TRUE(offline.line->collectorUrl.empty());
        EXPECT_TRUE(offline.line->probeUrl.empty());
    }
}

TEST(WebCommandLineTest, AnAddressGivenInTheQueryReplacesTheDefaultsAndIsDecoded) {
    // The first address is escaped so that its own ? and = stay inside the value: %3Fv%3D2 comes
    // out as ?v=2. The second shows that a plain colon and slashes need no escaping.
    const Parsed parsed =
        Parse("remote-config=https%3A%2F%2Fconfig.example.net%2Fgame.json%3Fv%3D2&probe=http://p/x");
    ASSERT_TRUE(parsed.line) << parsed.error;
    EXPECT_EQ(parsed.line->remoteConfigUrl, "https://config.example.net/game.json?v=2");
    EXPECT_EQ(parsed.line->probeUrl, "http://p/x");
    EXPECT_TRUE(parsed.line->collectorUrl.empty())
        << "named addresses only: no same-origin default beside them";
}

TEST(WebCommandLineTest, UnknownNamesAreIgnoredAndSaidButABadValueIsAnError) {
    // The empty piece between the two ampersands gives neither an argument nor an ignored entry.
    // The dropped names are listed without their values, in query order, and seed=7 after them
    // still counts.
    const Parsed parsed = Parse("utm_source=mail&&headless&record=/tmp/x&seed=7");
    ASSERT_TRUE(parsed.line) << parsed.error;
    EXPECT_EQ(parsed.ignored, (std::vector<std::string>{"utm_source", "headless", "record"}));
    EXPECT_FALSE(parsed.line->headless) << "a page has a window: --headless is no option of it";
    EXPECT_EQ(parsed.line->seed, 7u);

    // A known name with an unusable value empties line instead of falling back to a default. The
    // bare games fails too, since unlike autoplay it needs a value.
    for (const char* query : {"games=0", "games", "seed=-1", "games=two", "speed=warp"}) {
        const Parsed bad = Parse(query);
        EXPECT_FALSE(bad.line) << query;
        EXPECT_FALSE(bad.error.empty()) << query;
    }
}

TEST(WebCommandLineTest, DecodingTakesEscapesAndPlusesAndLeavesBrokenEscapes) {
    EXPECT_EQ(WebCommandLine::Decoded("%41b+c"), "Ab c");
    EXPECT_EQ(WebCommandLine::Decoded("100%"), "100%");
    // An escape needs two hex digits: zz are none and %4 ends after one, so both stay as written.
    EXPECT_EQ(WebCommandLine::Decoded("%zz%4"), "%zz%4");
    // Each escape gives one byte, and the three bytes together are the UTF-8 form of a heart.
    EXPECT_EQ(WebCommandLine::Decoded("%e2%99%a5"), "\xe2\x99\xa5");
}

}  // namespace
}  // namespace Game
