/*
 * Checks how a Clock turns frame times into fixed steps: which step times a frame reaches, how far
 * one late frame may catch up, and that time holds still when a frame time goes back.
 */
#include "platform/routines/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// BeginFrame comes first because it sets the time the steps run up to; Time() read inside the
// callback is the step's own time.
std::vector<double> StepTimes(Clock& clock, double frameTime) {
    std::vector<double> times;
    clock.BeginFrame(frameTime);
    clock.RunFixedSteps([&] { times.push_back(clock.Time()); });
    return times;
}

TEST(ClockTest, FixedStepsRunForEveryStepTimeReachedAndSeeTheirOwnTime) {
    Clock clock(0.02, 8);
    const auto first = StepTimes(clock, 0.05);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_DOUBLE_EQ(first[0], 0.02);
    EXPECT_DOUBLE_EQ(first[1], 0.04);
    // A frame landing exactly on a step time runs that step.
    const auto second = StepTimes(clock, 0.06);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_DOUBLE_EQ(second[0], 0.06);
    EXPECT_TRUE(StepTimes(clock, 0.07).empty());
    EXPECT_DOUBLE_EQ(clock.Time(), 0.07);  // outside a step: the frame's time
    EXPECT_EQ(clock.FrameCount(), 3u);
}

TEST(ClockTest, CatchUpIsCappedAndKeepsTheLatestSteps) {
    Clock clock(0.02, 5);
    const auto times = StepTimes(clock, 1.0);
    ASSERT_EQ(times.size(), 5u);
    // By 1.0 fifty steps of 0.02 are due but five may run: numbers 46 to 50, at 0.92 to 1.00. The
    // 45 skipped ones still count.
    EXPECT_NEAR(times.front(), 0.92, 1e-9);
    EXPECT_NEAR(times.back(), 1.00, 1e-9);
    EXPECT_EQ(clock.FixedStepCount(), 50u);
    // Afterwards the steps continue normally from there.
    EXPECT_EQ(StepTimes(clock, 1.045).size(), 2u);
}

TEST(ClockTest, TimeNeverRunsBackward) {
    Clock clock;
    clock.BeginFrame(2.0);
    clock.BeginFrame(1.5);
    EXPECT_DOUBLE_EQ(clock.Time(), 2.0);
    EXPECT_DOUBLE_EQ(clock.DeltaTime(), 0.0);
}

}  // namespace
}  // namespace platform
