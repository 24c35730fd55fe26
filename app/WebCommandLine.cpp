/*
 * Turns a page's query into the argument list a shell would give, leaving the checking of values
 * to CommandLine::Parse. The query is cut at each '&', names and values are decoded, and the name
 * tables decide whether an item is passed on or reported as ignored. The page's own service
 * addresses are added last, once the whole query has shown whether they are wanted.
 */
#include "app/WebCommandLine.h"

#include <array>
#include <optional>
#include <utility>

#include "common/core/FormEscapes.h"

namespace Game {

namespace {

constexpr std::array<std::string_view, 3> FLAGS{"autoplay", "dev", "gallery"};
constexpr std::array<std::string_view, 6> VALUES{"games",         "seed",      "speed",
                                                 "remote-config", "collector", "probe"};
// A service must stand in VALUES too, because this table is consulted only for names found there.
constexpr std::array<std::string_view, 3> SERVICES{"remote-config", "collector", "probe"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    for (const std::string_view known : names) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

// A missing or empty value is not off: "dev" and "dev=" both switch the flag on.
bool IsOff(const std::optional<std::string>& value) {
    return value && (*value == "0" || *value == "false");
}

}  // namespace

std::string WebCommandLine::Decoded(std::string_view text) {
    return FormUnescaped(text, MalformedEscape::KEEP).value_or(std::string());
}

std::vector<std::string> WebCommandLine::Arguments(std::string_view query, const std::string& origin,
                                                   std::vector<std::string>& ignored) {
    std::vector<std::string> args;
    bool offline = origin.empty();
    bool namesAService = false;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view item = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (item.empty()) {
            continue;
        }
        const std::size_t equals = item.find('=');
        // Decoding comes after the splitting, so an escaped "%26" or "%3D" ends up in the text and
        // does not separate anything.
        const std::string name = Decoded(item.substr(0, equals));
        const std::optional<std::string> value =
            equals == std::string_view::npos ? std::nullopt
                                             : std::optional<std::string>(Decoded(item.substr(equals + 1)));
        if (name == OFFLINE) {
            // Once set, offline stays set: "offline=0" cannot undo an earlier "offline" or an
            // empty origin.
            offline = offline || !IsOff(value);
        } else if (Contains(FLAGS, name)) {
            if (!IsOff(value)) {
                args.push_back("--" + name);
            }
        } else if (Contains(VALUES, name)) {
            args.push_back("--" + name);
            if (value) {
                args.push_back(*value);  // none: the parser says the option needs one
            }
            namesAService = namesAService || Contains(SERVICES, name);
        } else {
            ignored.push_back(name);
        }
    }
    // All three or none: naming just the probe leaves the other two without an address.
    if (!offline && !namesAService) {
        for (const auto& [option, path] :
             {std::pair{"--remote-config", "/config.json"}, std::pair{"--collector", "/collect"},
              std::pair{"--probe", "/probe"}}) {
            args.push_back(option);
            args.push_back(origin + path);
        }
    }
    return args;
}

}  // namespace Game
