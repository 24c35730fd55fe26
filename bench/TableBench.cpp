// The table as a player runs it, through the program's own boot (shell, score
// board, menu, table): whole autoplayed games per second as `pellmara
// --headless --autoplay` plays them (every delay and animation honoured in
// game time, the frames that would only sample animations left out), the same
// with every frame run, and beside them the floor: five rounds of four robots
// by the rules alone (bench/RobotRound.h). Then the cost of one frame while
// all 52 cards gather to the centre, drawn by the software renderer offscreen.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/CommandLine.h"
#include "app/GameBoot.h"
#include "bench/RobotRound.h"
#include "common/core/RandomSource.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessFramePacer.h"
#include "platform/routines/Clock.h"
#include "platform/sdl/SdlDriver.h"
#include "presentation/screens/GameManagerContract.h"
#include "table/PlayingController.h"
#include "table/TableDealer.h"

namespace {

using namespace Playing;

std::unique_ptr<Game::GameBoot> Boot(std::unique_ptr<platform::Driver> driver,
                                     const std::vector<std::string>& args) {
    std::string error;
    const auto line = Game::CommandLine::Parse(args, error);
    if (!line) {
        return nullptr;
    }
    return std::make_unique<Game::GameBoot>(std::move(driver), *line);
}

// The floor: a game's five rounds, four robots, the rules alone.
void BM_RulesOnlyGames(benchmark::State& state) {
    Game::RandomSource::Seed(11);
    StandardTable<Card> table;
    std::array<std::vector<Card>, 4> hands;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            benchmark::DoNotOptimize(Bench::PlayRound(table, hands));
        }
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RulesOnlyGames)->Unit(benchmark::kMicrosecond);

// Complete five-round games, the bottom seat autoplayed, one program for all;
// the argument: 1 leaves out the frames that would only sample (as the
// program does), 0 runs every frame.
void BM_HeadlessFullGames(benchmark::State& state) {
    const bool leaveFramesOut = state.range(0) != 0;
    auto driver = std::make_unique<platform::HeadlessDriver>();
    platform::HeadlessDriver* headless = driver.get();
    headless->SetRecording(false);
    auto game = Boot(std::move(driver), {"--headless", "--autoplay", "--seed", "11"});
    if (!game) {
        state.SkipWithError("the command line was refused");
        return;
    }
    constexpr double STEP = platform::Clock::DEFAULT_FIXED_STEP;
    constexpr double LONGEST_GAME_SECONDS = 3600.0;
    platform::HeadlessFramePacer pacer(game->App(), *headless, STEP);
    for (auto _ : state) {
        const int target = game->GamesFinished() + 1;
        const double until = game->App().GetClock().FrameTime() + LONGEST_GAME_SECONDS;
        while (game->GamesFinished() < target && game->App().GetClock().FrameTime() < until) {
            if (leaveFramesOut) {
                pacer.RunNextFrame();
            } else {
                headless->AdvanceTime(STEP);
                game->App().RunFrame();
            }
        }
        if (game->GamesFinished() < target) {
            state.SkipWithError("a game did not finish");
            break;
        }
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFullGames)->Arg(1)->Arg(0)->ArgName("leave_frames_out")->Unit(benchmark::kMillisecond);

// One frame (input, routines, drawing the whole table) while the 52 cards gather.
void BM_GatherFrame(benchmark::State& state) {
    std::string error;
    auto driver = platform::SdlDriver::Create(platform::SdlDriverOptions::Offscreen(1920, 1080), error);
    if (!driver) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto game = Boot(std::move(driver), {"--seed", "5"});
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
    if (table->Deck().Empty()) {
        table->Dealer().Generate52Cards();
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Spread the deck over the table as after a round, face up, then gather it.
        const std::vector<CardWidget*>& cards = table->Deck().Cards();
        for (std::size_t i = 0; i < cards.size(); ++i) {
            CardWidget* card = cards[i];
            card->Element().SetActive(true);
            card->ShowFrontPanel();
            card->Element().SetPosition(
                {static_cast<float>(i % 13) * 140.0f - 840.0f, static_cast<float>(i / 13) * 220.0f - 330.0f});
        }
        table->Dealer().ResetCardPositionsOnStart({});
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
