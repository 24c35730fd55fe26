/*
 * Reads the arguments once from left to right into a CommandLine that starts with its defaults,
 * then checks the combinations that involve more than one option. Since those checks follow the
 * loop, options may stand in any order. The first failure ends the parse: a one-line reason goes
 * to the caller's error string and the half-filled result is dropped. A repeated option with a
 * value overwrites the earlier one.
 */
#include "app/CommandLine.h"

#include <array>
#include <charconv>
#include <utility>

#include "settings/GameSpeed.h"

namespace Game {

namespace {

// Succeeds only when the number fills the text: "12x" fails, as do empty text, a leading space, a
// plus sign and a number too large for T. out may have changed even so, since "12x" stores 12
// before the end is compared, so callers must not use it after a failure.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// The setting's choice a --speed value names; none for a name it does not know.
std::optional<std::string> SpeedChoice(const std::string& name) {
    // The table holds addresses, so a choice is read at the time of the call and the caller gets a
    // copy. The comparison is exact: "Fast" matches nothing.
    const std::array<std::pair<const char*, const std::string*>, 3> choices{
        std::pair{"slow", &GameSpeedPrefController::Slow},
        std::pair{"medium", &GameSpeedPrefController::Medium},
        std::pair{"fast", &GameSpeedPrefController::Fast}};
    for (const auto& [known, choice] : choices) {
        if (name == known) {
            return *choice;
        }
    }
    return std::nullopt;
}

}  // namespace

// Expects the arguments without the program's name, as main passes them. error is not cleared on
// success, so the returned optional is what tells the outcome.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error,
                                              const std::function<const char*(const char*)>& getenv) {
    CommandLine line;
    // An empty function is allowed, as the web build passes nullptr; calling one would throw,
    // hence the test first. The variable is read before the options so that --remote-config can
    // replace it.
    if (const char* remoteConfig = getenv ? getenv(REMOTE_CONFIG_VARIABLE) : nullptr) {
        line.remoteConfigUrl = remoteConfig;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the current one and advances i, which it shares with the loop:
        // for "--games 3" at index 0 it reads index 1, and the loop goes on at 2. The argument is
        // taken as it stands, even if it begins with dashes. arg stays bound to the option's name,
        // so later messages can still quote it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        // Does not stop the parse: a bad option after it still fails, and main then reports that
        // instead of showing the help.
        if (arg == "-h" || arg == "--help") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--dev") {
            line.dev = true;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--autoplay") {
            line.autoplay = true;
        } else if (arg == "--data-dir") {
            if (!value(line.dataDir))
                return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(line.assetDir))
                return std::nullopt;
        } else if (arg == "--size") {
            if (!value(text))
                return std::nullopt;
            // Splits at the first x: "1280x720" gives 1280 and 720, while "800x600x2" fails
            // because "600x2" is not a number. The npos test must come first, since x + 1 would
            // wrap to 0 and the height would be read from the whole text.
            const auto x = text.find('x');
            if (x == std::string::npos || !ParseNumber(text.substr(0, x), line.width) ||
                !ParseNumber(text.substr(x + 1), line.height) || line.width < 320 || line.height < 240) {
                error = "--size takes WIDTHxHEIGHT of at least 320x240, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--record") {
            // The path is not tried here; main checks that it can be written before the game
            // starts.
            if (!value(line.recordFile))
                return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(line.screenshotFile))
                return std::nullopt;
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            if (!value(text))
                return std::nullopt;
            // The unsigned type refuses a minus sign, so "-1" fails instead of wrapping to a huge
            // seed. Zero is a valid seed, which the optional keeps apart from no seed.
            if (!ParseNumber(text, seed)) {
                error = "--seed takes a non-negative whole number, not '" + text + "'";
                return std::nullopt;
            }
            line.seed = seed;
        } else if (arg == "--remote-config") {
            if (!value(line.remoteConfigUrl))
                return std::nullopt;
        } else if (arg == "--collector") {
            if (!value(line.collectorUrl))
                return std::nullopt;
        } else if (arg == "--probe") {
            if (!value(line.probeUrl))
                return std::nullopt;
        } else if (arg == "--gallery") {
            line.gallery = true;
        } else if (arg == "--save-autoplay") {
            line.saveAutoplay = true;
        } else if (arg == "--screenshot-after") {
            if (!value(text))
                return std::nullopt;
            double seconds = 0.0;
            if (!ParseNumber(text, seconds) || seconds < 0.0 || seconds > 3600.0) {
                error = "--screenshot-after takes seconds of game time (0 to 3600), not '" + text + "'";
                return std::nullopt;
            }
            // Optional, because 0 is a legal delay and differs from leaving the option out, when
            // main uses its own settling time.
            line.screenshotAfter = seconds;
        } else if (arg == "--robot-level" || arg == "--autoplay-level") {
            if (!value(text))
                return std::nullopt;
            // Both options share this parsing; arg then selects the field that receives the level.
            const std::optional<Playing::RobotLevel> level = Playing::RobotLevelExtension::Parse(text);
            if (!level) {
                error = arg + " takes easy, normal or hard, not '" + text + "'";
                return std::nullopt;
            }
            (arg == "--robot-level" ? line.robotLevel : line.autoplayLevel) = level;
        } else if (arg == "--speed") {
            if (!value(text))
                return std::nullopt;
            line.speed = SpeedChoice(text);
            if (!line.speed) {
                error = "--speed takes slow, medium or fast, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--games") {
            int games = 0;
            if (!value(text))
                return std::nullopt;
            // A count too large for an int fails in ParseNumber and gets the same message as 0
            // does.
            if (!ParseNumber(text, games) || games < 1) {
                error = "--games takes a whole number of at least 1, not '" + text + "'";
                return std::nullopt;
            }
            line.games = games;
        } else {
            // The whole argument must match a name, so "--games=3" ends here too.
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // Without a window nobody can play the bottom seat, so the games would never end.
    if (line.headless && line.games && !line.autoplay) {
        error = "--headless with --games needs --autoplay: nobody else plays the bottom seat";
        return std::nullopt;
    }
    // The headless driver draws nothing; the picture is drawn offscreen by the window's renderer.
    if (line.headless && !line.screenshotFile.empty()) {
        error =
            "--screenshot cannot go with --headless: a screenshot needs a window to draw it "
            "(leave out --headless; the window stays offscreen)";
        return std::nullopt;
    }
    if (line.saveAutoplay && !line.autoplay) {
        error = "--save-autoplay needs --autoplay: the player's game is always saved";
        return std::nullopt;
    }
    // --robot-level has no such rule, as the three robots play in either case.
    if (line.autoplayLevel && !line.autoplay) {
        error = "--autoplay-level needs --autoplay: without it the player plays the bottom seat";
        return std::nullopt;
    }
    return line;
}

// Written by hand, so a new option or a changed default must be entered here as well: 1280x720
// repeats the initial width and height, and the 3 seconds repeat main's settling time.
std::string CommandLine::HelpText() {
    return "Usage: pellmara [options]\n"
           "\n"
           "A card game of the Sevens family: you against three robots.\n"
           "\n"
           "Options:\n"
           "  -h, --help          show this text and exit\n"
           "  --version           show the version and exit\n"
           "  --data-dir DIR      keep preferences and records in DIR\n"
           "  --assets DIR        take art, sounds and layouts from DIR\n"
           "  --size WxH          window (or screenshot) size in pixels, default 1280x720\n"
           "  --dev               development host: logs on, test advertisements\n"
           "  --headless          no window; the game clock runs as fast as it can\n"
           "  --autoplay          the bottom seat plays by itself, as a robot would\n"
           "  --autoplay-level easy|normal|hard\n"
           "                      how well the autoplayer plays (default normal)\n"
           "  --robot-level easy|normal|hard\n"
           "                      how well the three robots play (default: the level\n"
           "                      last chosen for a custom table, at first normal)\n"
           "  --speed slow|medium|fast\n"
           "                      the table's pace for this run (default: the game\n"
           "                      speed setting's)\n"
           "  --save-autoplay     save the autoplayer's game after every move, as the\n"
           "                      player's is (and continue it at the next start)\n"
           "  --games N           leave after N finished games\n"
           "  --seed N            seed the random source for a reproducible run\n"
           "  --record FILE       write a hand history as JSON lines\n"
           "  --screenshot FILE   render one settled frame to a PNG file and exit\n"
           "  --screenshot-after SECONDS\n"
           "                      take that screenshot after SECONDS of game time (default 3)\n"
           "  --gallery           show the card gallery instead of the table\n"
           "  --remote-config URL read the remote configuration document (and through it\n"
           "                      the backend's addresses) from URL; default\n"
           "                      $PELLMARA_REMOTE_CONFIG\n"
           "  --collector URL     upload analytics and crash lines to URL\n"
           "  --probe URL         the web page that tells whether the network works\n"
           "  Without any of the three the game runs offline.\n"
           "\n"
           "Keys (the mouse does the same):\n"
           "  Tab, Shift+Tab      go to the next or the previous button or switch\n"
           "  arrow keys          go to the nearest button that way; at the table\n"
           "                      Left and Right walk along your hand\n"
           "  Enter, Space        press the button, flip the switch, lay the card;\n"
           "                      at a round's end, bring the score board back\n"
           "  P                   pass, when you have no card to lay\n"
           "  Ctrl+Z              at your turn, take back your last move and the\n"
           "                      robots' after it (the table's undo button)\n"
           "  Escape              back: close the dialog, open the table's menu,\n"
           "                      close an advertisement once its close button shows\n"
           "  Ctrl+A, Ctrl+V      in the name field: select all, paste\n"
           "  F11                 full screen, and back to the window\n"
           "  Ctrl+Q              quit, as closing the window does\n";
}

}  // namespace Game
