#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameBoot.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"

namespace {

// How long a screenshot run lets the scene settle before it takes the picture.
constexpr double SCREENSHOT_SETTLE_SECONDS = 0.5;
constexpr double HEADLESS_RUN_SECONDS = 3.0;

std::unique_ptr<platform::Backend> MakeBackend(const Game::CommandLine& line, std::string& error) {
    if (line.headless) {
        return std::make_unique<platform::HeadlessBackend>();
    }
    platform::SdlBackendOptions options;
    if (!line.screenshotFile.empty()) {
        options = platform::SdlBackendOptions::Offscreen(line.width, line.height);
    } else {
        options.width = line.width;
        options.height = line.height;
    }
    options.assetFolder = line.assetDir;
    return platform::SdlBackend::Create(options, error);
}

// Advances the game clock by `seconds` of frames, as fast as the machine allows.
void RunFor(Game::GameBoot& game, platform::HeadlessBackend* headless, double seconds) {
    const double end = game.App().GetClock().FrameTime() + seconds;
    while (game.App().GetClock().FrameTime() < end && !game.App().QuitRequested()) {
        if (headless) {
            headless->AdvanceTime(1.0 / 60.0);
        }
        game.App().RunFrame();
    }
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

    auto backend = MakeBackend(*line, error);
    if (!backend) {
        std::fprintf(stderr, "pellmara: cannot start the display: %s\n", error.c_str());
        return 1;
    }
    auto* headless = dynamic_cast<platform::HeadlessBackend*>(backend.get());
    Game::GameBoot game(std::move(backend), *line);

    if (!line->screenshotFile.empty()) {
        RunFor(game, headless, SCREENSHOT_SETTLE_SECONDS);
        if (!game.App().SaveScreenshot(line->screenshotFile)) {
            std::fprintf(stderr, "pellmara: could not write the screenshot %s\n", line->screenshotFile.c_str());
            return 1;
        }
        return 0;
    }
    if (headless) {
        // Nothing to play yet without a window: show that the game starts and settles.
        RunFor(game, headless, HEADLESS_RUN_SECONDS);
        return 0;
    }
    return game.Run();
}
