// The headless program leaves out the frames in which the table would only
// sample its animations. Whole games played that way decide and record exactly
// what they decide and record with every frame run.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameBoot.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessFramePacer.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr double STEP = platform::Clock::DEFAULT_FIXED_STEP;

struct Played {
    std::string record;
    std::uint64_t framesRun = 0;
    std::uint64_t framesLeftOut = 0;
};

// `games` autoplayed games from `seed`, as `pellmara --headless` plays them,
// with or without leaving frames out.
Played Play(bool leaveFramesOut, int seed, int games) {
    TestSupport::TempFolder folder;
    const std::string record = folder / "games.jsonl";
    std::string error;
    const auto line =
        Game::CommandLine::Parse({"--headless", "--autoplay", "--games", std::to_string(games), "--seed",
                                  std::to_string(seed), "--record", record, "--data-dir", folder.Path()},
                                 error);
    EXPECT_TRUE(line) << error;
    auto backend = std::make_unique<platform::HeadlessBackend>();
    platform::HeadlessBackend& headless = *backend;
    headless.SetRecording(false);
    Played played;
    {
        Game::GameBoot game(std::move(backend), *line);
        platform::HeadlessFramePacer pacer(game.App(), headless, STEP);
        constexpr double LONGEST_RUN = 3600.0 * 24;
        while (!game.App().QuitRequested() && game.App().GetClock().FrameTime() < LONGEST_RUN) {
            if (leaveFramesOut) {
                pacer.RunNextFrame();
            } else {
                headless.AdvanceTime(STEP);
                game.App().RunFrame();
                ++played.framesRun;
            }
        }
        EXPECT_EQ(game.GamesFinished(), games);
        if (leaveFramesOut) {
            played.framesRun = pacer.FramesRun();
            played.framesLeftOut = pacer.FramesLeftOut();
        }
    }
    std::ifstream file(record);
    played.record.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return played;
}

// Twelve games go home twice (after every fifth) and start again from there.
TEST(PacedPlayTest, GamesPlayedLeavingQuietFramesOutKeepTheirHandHistoryByteForByte) {
    for (const int seed : {3, 8}) {
        const Played everyFrame = Play(false, seed, 12);
        const Played paced = Play(true, seed, 12);
        ASSERT_GT(everyFrame.record.size(), 100000u) << seed;
        EXPECT_EQ(paced.record, everyFrame.record) << seed;
        EXPECT_GT(paced.framesLeftOut, paced.framesRun) << seed;
        EXPECT_EQ(paced.framesRun + paced.framesLeftOut, everyFrame.framesRun) << seed;
    }
}

}  // namespace
