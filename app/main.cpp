#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameBoot.h"
#include "platform/Files.h"
#include "platform/Routines.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessFramePacer.h"
#include "platform/sdl/SdlDriver.h"
#include "settings/AppDataManager.h"

namespace {

// A screenshot waits for the first scene to be in place and settled.
constexpr double SCREENSHOT_SETTLE_SECONDS = 3.0;
// Headless without play to watch: show that the game starts and settles.
constexpr double HEADLESS_RUN_SECONDS = 5.0;
// The virtual frame of a headless run: one fixed step, so every frame has work.
constexpr double HEADLESS_FRAME_SECONDS = platform::Clock::DEFAULT_FIXED_STEP;

std::unique_ptr<platform::Driver> MakeDriver(const Game::CommandLine& line, std::string& error) {
    if (line.headless) {
        auto headless = std::make_unique<platform::HeadlessDriver>();
        headless->SetRecording(false);  // nobody reads what a headless game played
        return headless;
    }
    platform::SdlDriverOptions options;
    if (!line.screenshotFile.empty()) {
        options = platform::SdlDriverOptions::Offscreen(line.width, line.height);
    } else {
        options.width = line.width;
        options.height = line.height;
        options.readableFrames = false;  // screenshots are taken offscreen
        options.audioAfterFirstFrame = true;
    }
    options.assetFolder = line.assetDir;
    options.prefetchImages = Game::GameBoot::FirstSceneImages(line);
    return platform::SdlDriver::Create(options, error);
}

// Runs frames until `seconds` of game time passed (or for ever when none) or
// the game quits. Headless, the clock moves one fixed frame per frame, as fast
// as the machine allows, passing over the frames that would only sample
// animations.
void RunFor(Game::GameBoot& game, platform::HeadlessDriver* headless, std::optional<double> seconds) {
    const double start = game.App().GetClock().FrameTime();
    std::optional<platform::HeadlessFramePacer> pacer;
    if (headless) {
        pacer.emplace(game.App(), *headless, HEADLESS_FRAME_SECONDS);
    }
    const double deadline = seconds ? start + *seconds : std::numeric_limits<double>::infinity();
    while (!game.App().QuitRequested() &&
           (!seconds || game.App().GetClock().FrameTime() - start < *seconds)) {
        if (pacer) {
            pacer->RunNextFrame(deadline);
        } else {
            game.App().RunFrame();
        }
    }
}

// The files the user asked for are checked before the game starts: a record
// that would silently not be written is worse than no game.
bool OutputsCanBeWritten(const Game::CommandLine& line) {
    const struct {
        const std::string& path;
        const char* what;
    } outputs[] = {{line.recordFile, "hand history"}, {line.screenshotFile, "screenshot"}};
    for (const auto& output : outputs) {
        std::string reason;
        if (!output.path.empty() && !platform::FileUtil::CanWriteFile(output.path, reason)) {
            std::fprintf(stderr, "pellmara: cannot write the %s %s: %s\n", output.what, output.path.c_str(),
                         reason.c_str());
            return false;
        }
    }
    return true;
}

int RunProgram(const Game::CommandLine& line) {
    if (!OutputsCanBeWritten(line)) {
        return 1;
    }
    // The log switch first: the display says what it chose while it starts.
    Game::AppDataManager::Configure(line.dev);
    std::string error;
    auto driver = MakeDriver(line, error);
    if (!driver) {
        std::fprintf(stderr, "pellmara: %s\n", error.c_str());
        return 1;
    }
    auto* headless = dynamic_cast<platform::HeadlessDriver*>(driver.get());
    Game::GameBoot game(std::move(driver), line);

    if (!line.screenshotFile.empty()) {
        RunFor(game, headless, line.screenshotAfter.value_or(SCREENSHOT_SETTLE_SECONDS));
        if (game.App().Failed()) {
            return game.App().ExitCode();  // no picture of a game that could not start
        }
        if (!game.App().SaveScreenshot(line.screenshotFile)) {
            std::fprintf(stderr, "pellmara: could not write the screenshot %s\n",
                         line.screenshotFile.c_str());
            return 1;
        }
        return 0;
    }
    if (headless) {
        const bool playsOn = line.autoplay || line.games;
        RunFor(game, headless, playsOn ? std::nullopt : std::optional<double>(HEADLESS_RUN_SECONDS));
        return game.App().ExitCode();
    }
    return game.Run();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto line = Game::CommandLine::Parse(args, error);
    if (!line) {
        std::fprintf(stderr, "pellmara: %s\nTry 'pellmara --help'.\n", error.c_str());
        return 2;
    }
    if (line->version) {
        std::printf("Pellmara %s\n", PELLMARA_VERSION);
        return 0;
    }
    if (line->help) {
        std::printf("%s", Game::CommandLine::HelpText().c_str());
        return 0;
    }
    try {
        return RunProgram(*line);
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "pellmara: %s\n", exception.what());
        return 1;
    }
}
