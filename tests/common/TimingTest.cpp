/*
 * Drives timers, delayed calls and animation helpers with the headless application's clock, so
 * time passes only when a test advances it or runs frames. Timer routines are started on an
 * element and live with it. Delayed calls run on a persistent host instead, which the fixture sets
 * before any test asks for one. The callbacks record values and clock times in local variables,
 * and the checks follow once enough time has been advanced.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessApp.h"
#include "platform/routines/Timeline.h"
#include "timing/TimerHelper.h"

namespace Game {
namespace {

class TimingTest : public ::testing::Test {
protected:
    // The host hangs under the persistent root, not the scene root, so destroying the scene's
    // children leaves delayed calls waiting.
    TimingTest() { timers.SetPersistentHost(&app.App().PersistentRoot().AddChild("GameManager")); }

    platform::HeadlessApp app;
    // Refers to the clock inside app and is used to build timers, so the order of these three
    // members matters.
    const platform::Clock& clock = app.GetStage().GetClock();
    TimerHelper timers{clock};
};

TEST_F(TimingTest, TickTimerReportsZeroTwiceThenRisingFractionsThenOneThenEnds) {
    std::vector<float> ticks;
    std::vector<double> tickTimes;
    double endTime = -1.0;
    double startTime = clock.Time();
    bool endedAfterLastTick = false;
    app.App().SceneRoot().StartRoutine(TimerHelper(clock).Timer(
        0.1f,
        [&](float t) {
            ticks.push_back(t);
            tickTimes.push_back(clock.Time());
        },
        [&] {
            endTime = clock.Time();
            // Records at the moment of the end callback whether the final 1.0 had already been
            // reported; looking at the list afterwards could not show that order.
            endedAfterLastTick = !ticks.empty() && ticks.back() == 1.0f;
        }));
    // Three times the duration, so a timer that kept ticking past its end would add a second 1.0
    // and fail the count below.
    app.Advance(0.3);

    ASSERT_GE(ticks.size(), 4u);
    EXPECT_EQ(ticks[0], 0.0f);
    EXPECT_EQ(ticks[1], 0.0f);
    // Skips the two zeros and the last tick. Everything between must rise strictly and stay below
    // 1.
    for (std::size_t i = 2; i + 1 < ticks.size(); ++i) {
        EXPECT_GT(ticks[i], ticks[i - 1]) << i;
        EXPECT_LT(ticks[i], 1.0f) << i;
    }
    EXPECT_EQ(ticks.back(), 1.0f);
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), 1.0f), 1);
    EXPECT_TRUE(endedAfterLastTick);
    // It ends at the first fixed step at or after its end, not a step later.
    EXPECT_GE(endTime, startTime + 0.1 - 1e-9);
    EXPECT_LT(endTime, startTime + 0.1 + clock.FixedStep());
}

TEST_F(TimingTest, ZeroDurationTicksZeroAndOneAndEndsInItsFirstStep) {
    std::vector<float> ticks;
    bool ended = false;
    app.App().SceneRoot().StartRoutine(TimerHelper(clock).Timer(
        0.0f, [&](float t) { ticks.push_back(t); }, [&] { ended = true; }));
    // No time is advanced before this check, so StartRoutine itself must run the first step, and a
    // zero duration finishes within it.
    EXPECT_EQ(ticks, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_TRUE(ended);
}

TEST_F(TimingTest, TimerStopsWithItsHiddenHost) {
    platform::Element& host = app.App().SceneRoot().AddChild("Card");
    int ticks = 0;
    bool ended = false;
    host.StartRoutine(TimerHelper(clock).Timer(
        1.0f, [&](float) { ++ticks; }, [&] { ended = true; }));
    // The timer is a fifth of the way through when its host is hidden. The further 1.5 seconds
    // would carry it past its end if it were still running.
    app.Advance(0.2);
    host.SetActive(false);
    const int ticksWhenHidden = ticks;
    app.Advance(1.5);
    EXPECT_EQ(ticks, ticksWhenHidden);
    EXPECT_FALSE(ended);
}

TEST_F(TimingTest, DelayedCallWaitsAFramePlusItsDurationAndSurvivesTheScene) {
    // Moves the clock off its start, so the times below are measured from the moment of asking and
    // not from zero.
    app.RunFrames(3);
    const double askedAt = clock.FrameTime();
    const std::uint64_t askedInFrame = clock.FrameCount();
    double ranAt = -1.0;
    std::uint64_t ranInFrame = 0;
    timers.CallAfterDelay(2.0f, [&] {
        ranAt = clock.FrameTime();
        ranInFrame = clock.FrameCount();
    });
    // The screen that asked goes away meanwhile.
    app.App().SceneRoot().DestroyChildren();
    // 1.9 seconds is short of the delay of 2; the next 0.3 brings the total to 2.2, which leaves
    // room for the extra frame.
    app.Advance(1.9);
    EXPECT_LT(ranAt, 0.0) << "ran early";
    app.Advance(0.3);
    ASSERT_GE(ranAt, 0.0) << "never ran";
    EXPECT_GE(ranAt, askedAt + 2.0);
    EXPECT_GE(ranInFrame, askedInFrame + 2) << "one frame, then the duration";
}

// A delayed call counted on a time line, however a pause falls around it: it
// runs once, its frame and its duration of the line's time after it was asked
// (a pause's part of a fixed step may be kept: at most a step later), and
// never while the line stands still.
TEST_F(TimingTest, ADelayedCallOnATimeLineWaitsItsTimeOnTheLineWhereverAPauseFalls) {
    // Each case places one pause differently: before the asking, during the first frame, within
    // the wait or over its end. At 60 frames a second, 58 frames are about 0.97 seconds, so the 90
    // paused frames cover the moment the call would otherwise have run.
    const struct {
        const char* name;
        bool askedWhilePaused;
        int framesBeforePause;  // after the asking (when it was not asked while paused)
        int pausedFrames;       // 0: paused and resumed between two frames
    } cases[] = {
        {"asked while paused, resumed in the same frame", true, 0, 0},
        {"asked while paused, resumed a second later", true, 0, 60},
        {"paused and resumed between two frames while it waits its frame", false, 0, 0},
        {"paused for its first frame", false, 0, 1},
        {"paused and resumed between two frames in its wait", false, 30, 0},
        {"paused in its wait for a second", false, 30, 60},
        {"paused over its end", false, 58, 90},
    };
    constexpr float DELAY = 1.0f;
    const double frame = 1.0 / 60.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.RunFrames(1);
        // Every case gets its own time line, so pauses from earlier cases do not count in its
        // time.
        auto line = std::make_shared<platform::Timeline>(clock);
        const TimerHelper onLine = timers.OnTimeline(line);
        int runs = 0;
        bool ranWhilePaused = false;
        double ranAtLineTime = -1.0;
        if (c.askedWhilePaused) {
            line->Pause();
        }
        // Measured on the line and not on the clock, because paused time must not count towards
        // the delay.
        const double askedAt = line->Time();
        onLine.CallAfterDelay(DELAY, [&] {
            ++runs;
            ranWhilePaused = line->IsPaused();
            ranAtLineTime = line->Time();
        });
        if (!c.askedWhilePaused) {
            app.RunFrames(c.framesBeforePause);
            line->Pause();
        }
        // With zero paused frames the line resumes before another frame runs, so the pause falls
        // wholly between two frames.
        app.RunFrames(c.pausedFrames);
        EXPECT_EQ(runs, 0) << "ran while the line stood still";
        line->Resume();
        app.Advance(3.0);
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(ranWhilePaused);
        EXPECT_GE(ranAtLineTime, askedAt + DELAY - 1e-9);
        // The upper bound allows the delay of 1 second, two frames (about 0.033 seconds) and one
        // fixed step. The small 1e-9 absorbs floating-point error.
        EXPECT_LE(ranAtLineTime, askedAt + DELAY + 2.0 * frame + clock.FixedStep() + 1e-9);
    }
}

TEST_F(TimingTest, NoPersistentHostMeansNothingIsScheduled) {
    // Without a host the request is dropped, not run at once, even with a delay of zero.
    timers.SetPersistentHost(nullptr);
    bool ran = false;
    timers.CallAfterDelay(0.0f, [&] { ran = true; });
    app.Advance(1.0);
    EXPECT_FALSE(ran);
}

TEST_F(TimingTest, AnimationListenerAndFlipCard) {
    std::vector<std::string> calls;
    std::vector<float> fractions;
    app.App().SceneRoot().StartRoutine(AnimationController::AnimationListener(
        clock, 0.1f, [&] { calls.push_back("start"); }, [&](float t) { fractions.push_back(t); },
        [&] { calls.push_back("end"); }));
    app.Advance(0.3);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
    ASSERT_GE(fractions.size(), 3u);
    EXPECT_EQ(fractions.front(), 0.0f);
    EXPECT_EQ(fractions[fractions.size() - 1], 1.0f);
    // The timer reports 1 at its end and the listener adds another, so an update callback must
    // tolerate the final value twice.
    EXPECT_EQ(fractions[fractions.size() - 2], 1.0f) << "one more 1 after the timer's own";

    std::vector<float> angles;
    std::size_t anglesAtHalf = 0;
    // The half-way callback notes how many angles have arrived so far. The last of them must be
    // 90, after which the angle returns to 0 and does not go on to 180.
    app.App().SceneRoot().StartRoutine(CardAnimationHelper::FlipCard(
        clock, 0.2f, [&](float a) { angles.push_back(a); }, [&] { anglesAtHalf = angles.size(); }));
    app.Advance(0.5);
    ASSERT_GT(anglesAtHalf, 0u);
    EXPECT_EQ(angles.front(), 0.0f);
    EXPECT_EQ(angles[anglesAtHalf - 1], 90.0f) << "half way the card stands on its edge";
    EXPECT_EQ(angles.back(), 0.0f);
    for (float a : angles) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LE(a, 90.0f);
    }
}

}  // namespace
}  // namespace Game
