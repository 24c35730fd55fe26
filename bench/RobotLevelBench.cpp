// How strong each robot level plays: seeded five-round games through the
// rules' table model, the bottom seat at one level against three robots at
// another, counting the games the bottom seat ends first (the ranking of the
// score sheet, where the bottom seat loses every tie). Beside them, the hard
// robot's cost per decision (median and 99th percentile). Then the same
// line-ups played at the table, through the whole program headless as
// `pellmara --headless --autoplay --robot-level R --autoplay-level B` plays
// them (the frames that would only sample animations left out), with the
// games per second beside the rules' own.
//
//   robot_level_bench [--games=N] [google benchmark options]
//
// N defaults to 2000 games per line-up; each game g deals from seed g by the
// rules alone, and the table's games follow each other from seed 1.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/CommandLine.h"
#include "app/GameBoot.h"
#include "common/core/ListExtensions.h"
#include "common/core/RandomSource.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessFramePacer.h"
#include "platform/routines/Clock.h"
#include "rules/CardGenerator.h"
#include "rules/RobotPlayer.h"
#include "rules/ScoreBoardDataContainer.h"
#include "rules/TableModel.h"
#include "settings/LocalDataPreferenceManager.h"

namespace {

using namespace Playing;

int gGames = 2000;
constexpr int ROUNDS = 5;

std::array<TableModel::Hand, 4> ShuffledHands() {
    static const std::vector<Card> deck = [] {
        std::vector<Card> cards;
        for (const std::string& id : CardGenerator::GetInstance().CardStringList) {
            cards.push_back(Card::FromString(id));
        }
        return cards;
    }();
    std::vector<Card> cards = deck;
    Game::ListExtensions::Shuffle(cards);
    std::array<TableModel::Hand, 4> hands;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        hands[i / 13].push_back(cards[i]);
    }
    return hands;
}

// What a run of games saw: bottom first places, and the time of every
// decision by level (the normal rule's is the floor of the hard robot's).
struct Tally {
    int games = 0;
    int bottomFirst = 0;
    std::array<std::vector<double>, 3> micros;  // by level
};

void PlayGame(std::uint64_t seed, RobotLevel bottom, RobotLevel robots, Tally& tally) {
    Game::RandomSource::Seed(seed);
    std::array<std::unique_ptr<RobotPlayer>, 4> players;
    for (std::size_t s = 0; s < 4; ++s) {
        players[s] =
            std::make_unique<RobotPlayer>(s == 0 ? bottom : robots, Game::RandomSource::NextStreamSeed());
    }
    ScoreBoardDataContainer scores;
    TableModel model;
    for (int round = 1; round <= ROUNDS; ++round) {
        model.Deal(ShuffledHands(), round == ROUNDS);
        while (model.IsPlaying()) {
            const SeatIndex seat = model.SeatToAct();
            RobotPlayer& player = *players[static_cast<std::size_t>(seat)];
            const auto start = std::chrono::steady_clock::now();
            const std::optional<Card> choice = player.Choose(model, seat);
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            tally.micros[static_cast<std::size_t>(player.Level())].push_back(took.count());
            const MoveResult move = choice ? model.Lay(seat, *choice) : model.Pass(seat);
            if (!move.accepted) {
                std::abort();  // a level chose a move the rules refuse
            }
        }
        const auto points = model.Points();
        scores.AddScore(ScoreItem(round, points[0], points[1], points[2], points[3]));
    }
    ++tally.games;
    tally.bottomFirst += scores.GetWinnersBySeatIndex().front() == SeatIndex::BottomSeatIndex ? 1 : 0;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[index];
}

// One line-up over gGames games: the bottom seat's share of first places in %.
void BM_BottomFirstPlaces(benchmark::State& state) {
    const auto bottom = static_cast<RobotLevel>(state.range(0));
    const auto robots = static_cast<RobotLevel>(state.range(1));
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int g = 1; g <= gGames; ++g) {
            PlayGame(static_cast<std::uint64_t>(g), bottom, robots, tally);
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.counters["games/s"] = tally.games / std::max(took.count(), 1e-9);
    state.SetLabel("bottom " + RobotLevelExtension::GetName(bottom) + " vs robots " +
                   RobotLevelExtension::GetName(robots));
    state.counters["games"] = tally.games;
    state.counters["first_%"] = 100.0 * tally.bottomFirst / std::max(1, tally.games);
    for (const RobotLevel level : {RobotLevel::NORMAL, RobotLevel::HARD}) {
        const auto& micros = tally.micros[static_cast<std::size_t>(level)];
        if (micros.empty()) {
            continue;
        }
        const std::string name = level == RobotLevel::HARD ? "hard" : "normal";
        state.counters[name + "_p50_us"] = Percentile(micros, 0.50);
        state.counters[name + "_p99_us"] = Percentile(micros, 0.99);
        if (level == RobotLevel::HARD) {
            state.counters["hard_max_us"] = Percentile(micros, 1.0);
        }
    }
}

// The same line-up at the table: gGames autoplayed games of the whole program
// on the headless driver, the bottom seat's wins read from its statistics
// (a win is a first place on the score sheet).
void BM_BottomFirstPlacesAtTheTable(benchmark::State& state) {
    const auto bottom = static_cast<RobotLevel>(state.range(0));
    const auto robots = static_cast<RobotLevel>(state.range(1));
    auto backend = std::make_unique<platform::HeadlessDriver>();
    platform::HeadlessDriver* headless = backend.get();
    headless->SetRecording(false);
    std::string error;
    const auto line = Game::CommandLine::Parse(
        {"--headless", "--autoplay", "--seed", "1", "--robot-level", RobotLevelExtension::GetName(robots),
         "--autoplay-level", RobotLevelExtension::GetName(bottom)},
        error);
    if (!line) {
        state.SkipWithError(error.c_str());
        return;
    }
    Game::GameBoot game(std::move(backend), *line);
    platform::HeadlessFramePacer pacer(game.App(), *headless, platform::Clock::DEFAULT_FIXED_STEP);
    // An hour of game time is far beyond any game.
    constexpr double LONGEST_GAME_SECONDS = 3600.0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        while (game.GamesFinished() < gGames) {
            const int before = game.GamesFinished();
            const double until = game.App().GetClock().FrameTime() + LONGEST_GAME_SECONDS;
            while (game.GamesFinished() == before && game.App().GetClock().FrameTime() < until) {
                pacer.RunNextFrame();
            }
            if (game.GamesFinished() == before) {
                state.SkipWithError("a game did not finish");
                return;
            }
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    using Prefs = Game::LocalDataPreferenceManager;
    const int won = Prefs::GetInt(Prefs::KeyGamesWon, Prefs::default_GamesWon);
    state.SetLabel("at the table: bottom " + RobotLevelExtension::GetName(bottom) + " vs robots " +
                   RobotLevelExtension::GetName(robots));
    state.counters["games"] = game.GamesFinished();
    state.counters["first_%"] = 100.0 * won / std::max(1, game.GamesFinished());
    state.counters["games/s"] = game.GamesFinished() / std::max(took.count(), 1e-9);
}

constexpr auto EASY = static_cast<int64_t>(RobotLevel::EASY);
constexpr auto NORMAL = static_cast<int64_t>(RobotLevel::NORMAL);
constexpr auto HARD = static_cast<int64_t>(RobotLevel::HARD);

BENCHMARK(BM_BottomFirstPlaces)
    ->Args({NORMAL, NORMAL})
    ->Args({HARD, NORMAL})
    ->Args({NORMAL, HARD})
    ->Args({NORMAL, EASY})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BottomFirstPlacesAtTheTable)
    ->Args({NORMAL, NORMAL})
    ->Args({HARD, NORMAL})
    ->Args({NORMAL, HARD})
    ->Args({NORMAL, EASY})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--games=", 8) == 0) {
            gGames = std::max(1, std::atoi(argv[i] + 8));
        } else {
            rest.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
