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
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessFramePacer.h"
#include "platform/routines/Clock.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr double STEP = platform::Clock::DEFAULT_FIXED_STEP;

struct Played {
    std::string record;
    std::string preferences;
    std::uint64_t framesRun = 0;
    std::uint64_t framesLeftOut = 0;
    double gameSeconds = 0.0;
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// `games` autoplayed games from `seed`, as `pellmara --headless` plays them,
// with or without leaving frames out, with `more` options.
Played Play(bool leaveFramesOut, int seed, int games, const std::vector<std::string>& more = {}) {
    TestSupport::TempFolder folder;
    const std::string record = folder / "games.jsonl";
    std::string error;
    std::vector<std::string> args{"--headless", "--autoplay",         "--games",  std::to_string(games),
                                  "--seed",     std::to_string(seed), "--record", record,
                                  "--data-dir", folder.Path()};
    args.insert(args.end(), more.begin(), more.end());
    const auto line = Game::CommandLine::Parse(args, error);
    EXPECT_TRUE(line) << error;
    auto driver = std::make_unique<platform::HeadlessDriver>();
    platform::HeadlessDriver& headless = *driver;
    headless.SetRecording(false);
    Played played;
    {
        Game::GameBoot game(std::move(driver), *line);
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
        played.gameSeconds = game.App().GetClock().FrameTime();
    }
    played.record = ReadFile(record);
    played.preferences = ReadFile(folder / "preferences.json");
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

// --speed paces the run's tables as the game-speed setting would, and only
// them: the same seeded game is played and recorded card for card, in less game
// time at fast (the paced moves take half as long, the score board and the
// messages keep theirs) and more at slow, and the stored setting stays unset.
TEST(PacedPlayTest, TheSpeedOptionPacesTheSameGameWithoutStoringTheSetting) {
    const Played medium = Play(true, 5, 1);
    ASSERT_GT(medium.record.size(), 1000u);
    const struct {
        const char* speed;
        double lowest;   // game time against medium's, at least
        double highest;  // and at most
    } cases[] = {{"fast", 0.5, 0.8}, {"slow", 1.3, 1.0 / 0.6}, {"medium", 1.0, 1.0}};
    for (const auto& speed : cases) {
        SCOPED_TRACE(speed.speed);
        const Played paced = Play(true, 5, 1, {"--speed", speed.speed});
        EXPECT_EQ(paced.record, medium.record);
        EXPECT_GE(paced.gameSeconds, medium.gameSeconds * speed.lowest - 0.1);
        EXPECT_LE(paced.gameSeconds, medium.gameSeconds * speed.highest + 0.1);
        EXPECT_EQ(paced.preferences.find("GameSpeed"), std::string::npos) << paced.preferences;
    }
}

}  // namespace
