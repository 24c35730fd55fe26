#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Game {

// In a web build the page's address is the command line: the query string
// "?autoplay&games=3&seed=5&dev" means "--autoplay --games 3 --seed 5 --dev".
// The options a page may take are the flags autoplay, dev and gallery and the
// values games, seed, remote-config, collector and probe (percent-encoded or
// not); a flag set to "0" or "false" is off. Unless the address names one of
// the three service addresses, or says "offline", the game talks to the
// backend the page came from: `origin` + "/config.json", "/collect" and
// "/probe" (a page without an origin, opened from a file, stays offline).
class WebCommandLine {
public:
    static constexpr const char* OFFLINE = "offline";

    // The arguments for CommandLine::Parse; `ignored` gets the names the
    // query has that are none of the above (a tracking tag, a typing error).
    static std::vector<std::string> Arguments(std::string_view query, const std::string& origin,
                                              std::vector<std::string>& ignored);

    // "%41b+c" is "Ab c"; a broken escape stays as it is.
    static std::string Decoded(std::string_view text);
};

}  // namespace Game
