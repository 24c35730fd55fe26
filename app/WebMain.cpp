// main() of the web build: the page's address is the command line, the
// browser's frame callback runs the frames, and main returns at once.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameBoot.h"
#include "app/WebCommandLine.h"
#include "backend/ConnectivityHelper.h"
#include "platform/web/WebDriver.h"
#include "platform/web/WebFrameLoop.h"
#include "platform/web/WebInspector.h"
#include "platform/web/WebPage.h"
#include "settings/AppDataManager.h"

namespace {

// Exit codes as the desktop program's: 1 the game could not run, 2 a bad option.
constexpr int CANNOT_START = 1;
constexpr int BAD_OPTION = 2;

void End(int exitCode) {
    platform::WebPage::ReportState("ended", exitCode);
}

std::optional<Game::CommandLine> LineOfThePage() {
    std::vector<std::string> ignored;
    const std::vector<std::string> args =
        Game::WebCommandLine::Arguments(platform::WebPage::Query(), platform::WebPage::Origin(), ignored);
    for (const std::string& name : ignored) {
        std::fprintf(stderr,
                     "pellmara: the page's address has '%s', which is no option of the game: ignored\n",
                     name.c_str());
    }
    std::string error;
    // No environment in a page: the address says everything.
    auto line = Game::CommandLine::Parse(args, error, nullptr);
    if (!line) {
        std::fprintf(stderr, "pellmara: %s\n", error.c_str());
        return std::nullopt;
    }
    line->assetDir = platform::WebDriver::ASSET_FOLDER;
    return line;
}

}  // namespace

int main() {
    const auto line = LineOfThePage();
    if (!line) {
        End(BAD_OPTION);
        return 0;
    }
    // The log switch first: the display says what it chose while it starts.
    Game::AppDataManager::Configure(line->dev);
    platform::SdlDriverOptions options;
    options.assetFolder = line->assetDir;
    options.audioAfterFirstFrame = true;
    std::string error;
    auto driver = platform::WebDriver::Create(options, error);
    if (!driver) {
        std::fprintf(stderr, "pellmara: cannot start the display: %s\n", error.c_str());
        End(CANNOT_START);
        return 0;
    }
    platform::WebDriver& web = *driver;
    // The game lives as long as the page: nothing is torn down when it ends,
    // and its last frame stays on the canvas.
    auto* game = new Game::GameBoot(std::move(driver), *line);
    // The start-up's reachability probe cannot wait in a page: it reads the
    // last answer, and this asks the first one now, while the first scene loads.
    if (!line->probeUrl.empty()) {
        game->App().Http().GetBlocking(line->probeUrl,
                                       Game::ServerHandler::ConnectivityHelper::READ_CHARACTERS);
    }
    if (line->dev) {
        platform::WebInspector::Expose(game->App());
    }
    platform::WebPage::ReportState("running", 0);
    platform::WebFrameLoop::Start(game->App(), web, &End);
    return 0;
}
