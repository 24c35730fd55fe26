// The table as a player runs it, through the program's own boot (shell, score
// board, menu, table): whole autoplayed games per second as `pellmara
// --headless --autoplay` plays them (every delay and animation honoured in
// game time, the clock advanced one fixed step a frame, nothing drawn), and the
// cost of one frame while all 52 cards gather to the centre, drawn by the
// software renderer offscreen.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/CommandLine.h"
#include "app/GameBoot.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "presentation/screens/GameManagerContract.h"
#include "table/PlayingController.h"

namespace {

using namespace Playing;

std::unique_ptr<Game::GameBoot> Boot(std::unique_ptr<platform::Backend> backend,
                                     const std::vector<std::string>& args) {
    std::string error;
    const auto line = Game::CommandLine::Parse(args, error);
    if (!line) {
        return nullptr;
    }
    return std::make_unique<Game::GameBoot>(std::move(backend), *line);
}

// Complete five-round games, the bottom seat autoplayed, one program for all.
void BM_HeadlessFullGames(benchmark::State& state) {
    auto backend = std::make_unique<platform::HeadlessBackend>();
    platform::HeadlessBackend* headless = backend.get();
    auto game = Boot(std::move(backend), {"--headless", "--autoplay", "--seed", "11"});
    if (!game) {
        state.SkipWithError("the command line was refused");
        return;
    }
    constexpr double STEP = platform::Clock::DEFAULT_FIXED_STEP;
    constexpr double LONGEST_GAME_SECONDS = 3600.0;
    for (auto _ : state) {
        const int target = game->GamesFinished() + 1;
        double played = 0.0;
        while (game->GamesFinished() < target && played < LONGEST_GAME_SECONDS) {
            headless->AdvanceTime(STEP);
            game->App().RunFrame();
            played += STEP;
        }
        if (game->GamesFinished() < target) {
            state.SkipWithError("a game did not finish");
            break;
        }
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFullGames)->Unit(benchmark::kMillisecond);

// One frame (input, routines, drawing the whole table) while the 52 cards gather.
void BM_GatherFrame(benchmark::State& state) {
    std::string error;
    auto backend = platform::SdlBackend::Create(platform::SdlBackendOptions::Offscreen(1920, 1080), error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto game = Boot(std::move(backend), {"--seed", "5"});
    if (!game) {
        state.SkipWithError("the command line was refused");
        return;
    }
    platform::Application& app = game->App();
    app.Scenes().LoadSceneAsync(Game::IGameManager::ScenePlaying);  // the program starts at the login screen
    PlayingController* table = nullptr;
    for (int frame = 0; frame < 600 && table == nullptr; ++frame) {
        app.RunFrame();
        if (platform::Element* scene = app.Scenes().ActiveScene()) {
            table = scene->GetComponent<PlayingController>();
        }
    }
    if (table == nullptr) {
        state.SkipWithError("the table did not load");
        return;
    }
    if (table->ALL_CARDS.empty()) {
        table->Generate52Cards();
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Spread the deck over the table as after a round, face up, then gather it.
        for (std::size_t i = 0; i < table->ALL_CARDS.size(); ++i) {
            CardWidget* card = table->ALL_CARDS[i];
            card->Element().SetActive(true);
            card->ShowFrontPanel();
            card->Element().SetPosition(
                {static_cast<float>(i % 13) * 140.0f - 840.0f, static_cast<float>(i / 13) * 220.0f - 330.0f});
        }
        table->ResetCardPositionsOnStart({});
        state.ResumeTiming();
        for (int frame = 0; frame < 30; ++frame) {
            app.RunFrame();
        }
    }
    state.counters["frame_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 30.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GatherFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
