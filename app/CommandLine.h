#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rules/RobotLevel.h"

namespace Game {

// The program's options, as parsed from its command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool dev = false;
    bool headless = false;
    bool autoplay = false;
    bool saveAutoplay = false;              // --save-autoplay: the autoplayer's game is saved as a player's
    bool gallery = false;                   // start at the card gallery instead of the table
    std::optional<double> screenshotAfter;  // game seconds before the screenshot
    std::optional<std::uint64_t> seed;
    std::optional<int> games;
    std::optional<Playing::RobotLevel> robotLevel;     // the three robots; none: the one last chosen
    std::optional<Playing::RobotLevel> autoplayLevel;  // the autoplayer; none: normal
    // The table's pace as the game-speed setting names it ("s", "m", "f"), for
    // this run only; none: the setting's.
    std::optional<std::string> speed;
    std::string dataDir;
    std::string assetDir;
    int width = 1280;
    int height = 720;
    std::string recordFile;
    std::string screenshotFile;
    // The outside services; empty: not used (all empty: the game stays offline).
    std::string remoteConfigUrl;  // --remote-config, else $PELLMARA_REMOTE_CONFIG
    std::string collectorUrl;     // --collector
    std::string probeUrl;         // --probe

    static constexpr const char* REMOTE_CONFIG_VARIABLE = "PELLMARA_REMOTE_CONFIG";

    // Parses argv; on a bad option returns none and sets error to a one-line reason.
    // `getenv` reads the environment (injectable for tests).
    static std::optional<CommandLine> Parse(
        const std::vector<std::string>& args, std::string& error,
        const std::function<const char*(const char*)>& getenv = &std::getenv);
    static std::string HelpText();
};

}  // namespace Game
