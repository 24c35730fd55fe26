/*
 * Runs coroutines on a bare stage and checks when they resume, when they end and that their frames
 * are really destroyed. The routines at the top report through pointers to counters, logs and
 * flags, which the tests read after starting them and moving time on with RunStageFrame. The times
 * given to it are absolute clock readings that rise within a test, and fixed steps run before
 * frame routines. Starting a routine already runs it up to its first wait, so a counter stands at
 * 1 before the first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/elements/Element.h"
#include "platform/elements/Stage.h"
#include "platform/headless/LogRecorder.h"
#include "platform/routines/Routine.h"
#include "platform/routines/Timeline.h"

namespace platform {
namespace {

using test::RunStageFrame;

// Sets a flag when the routine's frame is destroyed: proves a stopped routine
// is really gone, not merely never resumed.
struct FrameGuard {
    // Not owned. The flag must outlive the coroutine frame, because the destructor writes through
    // it, at the latest when the stage itself goes.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Counts once at the start and once per resume, so after n frames the count is n + 1. The loop has
// no exit, so the guard can fire only when the suspended frame is destroyed from outside.
Routine CountFrames(int* frames, bool* destroyed) {
    FrameGuard guard{destroyed};
    while (true) {
        ++*frames;
        co_await NextFrame();
    }
}

// The name is a by-value parameter, so the frame keeps its own copy for the end line written
// frames later. With `frames` at 0 the loop is skipped and both lines are logged without a
// suspension.
Routine Record(std::vector<std::string>* log, std::string name, int frames) {
    log->push_back(name + " start");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    log->push_back(name + " end");
}

Routine AwaitChildren(std::vector<std::string>* log) {
    log->push_back("parent start");
    // The child runs at once up to its own first wait; this routine stays suspended until the
    // child returns, two frames later.
    co_await Record(log, "child", 2);
    log->push_back("parent between");
    // This child has no wait in it, so it finishes at once and the parent goes on within the same
    // frame.
    co_await Record(log, "instant", 0);
    log->push_back("parent end");
}

// Records the clock's time at the resume, not the end that was asked for, so a wait that falls
// between two frames shows the later frame's time.
Routine WaitThenMark(double seconds, std::vector<double>* resumedAt, const Clock* clock) {
    co_await WaitSeconds(seconds);
    resumedAt->push_back(clock->Time());
}

Routine TickOnFixedSteps(std::vector<double>* times, const Clock* clock, int count) {
    for (int i = 0; i < count; ++i) {
        co_await NextFixedStep();
        // Inside a fixed step the clock reads that step's time, not the frame's: a frame at 0.045
        // gives 0.02 and then 0.04.
        times->push_back(clock->Time());
    }
}

Routine HideOwnHost(ElementRef host, int* after, bool* destroyed) {
    FrameGuard guard{destroyed};
    co_await NextFrame();
    // Hiding the host stops its routines, this one included. A frame cannot be destroyed while its
    // own code is running, so the end has to wait for the next co_await.
    host.Get()->SetActive(false);
    ++*after;  // the running routine finishes its step safely
    co_await NextFrame();
    ++*after;  // never reached
}

// The wait is far longer than the test runs, so the flag can only be set by destroying the
// suspended frame, not by a normal return.
Routine ChildWithGuard(bool* destroyed) {
    FrameGuard guard{destroyed};
    co_await WaitSeconds(100.0);
}

Routine ParentOfGuardedChild(bool* childDestroyed) {
    co_await ChildWithGuard(childDestroyed);
}

// Waits on the line's time but records the clock's time, so a pause of the line shows up as a
// later resume.
Routine WaitOnLine(double seconds, std::shared_ptr<const Timeline> line, std::vector<double>* resumedAt,
                   const Clock* clock) {
    RoutineWaitAwaiter wait = WaitSeconds(seconds, line);
    co_await wait;
    resumedAt->push_back(clock->Time());
}

// Records the line's own time, unlike WaitOnLine. The shared pointer in the frame keeps the line
// alive for as long as the routine exists.
Routine StepOnLine(std::shared_ptr<const Timeline> line, std::vector<double>* lineTimes) {
    while (true) {
        RoutineWaitAwaiter step = NextFixedStep(line);
        co_await step;
        lineTimes->push_back(line->Time());
    }
}

// As its frame goes, hides another element: what a routine's locals may do
// when they put things in their final state.
struct HideOnDestroy {
    ElementRef other;
    ~HideOnDestroy() {
        // The other element may be gone by the time this frame is destroyed, so the reference is
        // resolved here and checked for null.
        if (Element* element = other.Get()) {
            element->SetActive(false);
        }
    }
};

Routine HideWhenGone(ElementRef other, bool* destroyed) {
    FrameGuard guard{destroyed};
    // Locals are destroyed in reverse order: this one hides the other element first, and only then
    // does the guard set its flag.
    HideOnDestroy hide{std::move(other)};
    while (true) {
        co_await NextFrame();
    }
}

// Fails on its first resume rather than at the start, so the exception leaves the routine while
// the stage is running a frame, not inside StartRoutine.
Routine Throws(int* steps) {
    ++*steps;
    co_await NextFrame();
    throw std::runtime_error("boom");
}

struct RoutineTest : ::testing::Test {
    // What routines write to lives longer than the stage that runs them.
    int frames = 0;
    int framesB = 0;
    bool destroyed = false;
    bool destroyedB = false;
    Stage stage;
    // Owned by the stage's scene root. Members are destroyed in reverse order, so the stage goes
    // before the counters and flags declared above it, which guards may still write to.
    Element& host = stage.SceneRoot().AddChild("Host");
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
    host.StartRoutine(CountFrames(&frames, &destroyed));
    EXPECT_EQ(frames, 1);
    RunStageFrame(stage, 0.016);
    RunStageFrame(stage, 0.032);
    // One count from the start and one from each of the two frames.
    EXPECT_EQ(frames, 3);
}

TEST_F(RoutineTest, StopsForGoodWhenItsHostOrAnAncestorIsHiddenOrDestroyed) {
    // The lambdas below capture nothing, so they convert to plain function pointers and the cases
    // can sit in a table.
    struct Case {
        const char* what;
        void (*act)(Element& parent, Element& host);
    };
    const Case cases[] = {
        {"host hidden", [](Element&, Element& h) { h.SetActive(false); }},
        {"ancestor hidden", [](Element& p, Element&) { p.SetActive(false); }},
        {"host destroyed", [](Element&, Element& h) { h.Destroy(); }},
        {"ancestor destroyed", [](Element& p, Element&) { p.Destroy(); }},
        {"host detached", [](Element& p, Element& h) { auto kept = p.DetachChild(h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Element& parent = host.AddChild("Parent");
        Element& child = parent.AddChild("Child");
        frames = 0;
        destroyed = false;
        child.StartRoutine(CountFrames(&frames, &destroyed));
        c.act(parent, child);
        // Checked before a frame is run: the routine has to go as part of the action itself, not
        // at the next update.
        EXPECT_TRUE(destroyed);
        RunStageFrame(stage, stage.GetClock().Time() + 0.02);
        EXPECT_EQ(frames, 1);
        // Looked up again by name because the action may have destroyed the parent, which would
        // leave the `parent` reference dangling.
        if (host.FindChild("Parent") != nullptr) {
            host.FindChild("Parent")->SetActive(true);
            RunStageFrame(stage, stage.GetClock().Time() + 0.02);
            EXPECT_EQ(frames, 1) << "showing the host again must not revive it";
            host.FindChild("Parent")->Destroy();
        }
    }
    EXPECT_EQ(stage.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, HidingItsOwnHostWhileRunningEndsItAtItsNextWait) {
    int after = 0;
    host.StartRoutine(HideOwnHost(host.Ref(), &after, &destroyed));
    RunStageFrame(stage, 0.02);
    // The frame at 0.02 resumes the routine, which hides its host, counts once and is gone at its
    // next wait. The second frame finds nothing to resume.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(destroyed);
    RunStageFrame(stage, 0.04);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenThatOneFinishes) {
    std::vector<std::string> log;
    const RoutineId id = host.StartRoutine(AwaitChildren(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    RunStageFrame(stage, 0.02);
    // The first frame only passes the child's first of two waits, so nothing is logged.
    EXPECT_EQ(log.size(), 2u);
    RunStageFrame(stage, 0.04);
    // The second frame ends the child, and the rest follows in that same frame because the other
    // child does not wait.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent between",
                                             "instant start", "instant end", "parent end"}));
    EXPECT_FALSE(stage.Routines().IsRunning(id));
}

TEST_F(RoutineTest, AnAwaitedRoutineDiesWithItsParent) {
    bool childDestroyed = false;
    host.StartRoutine(ParentOfGuardedChild(&childDestroyed));
    // No frame is run after the start, so the child is still suspended in its long wait when the
    // host goes.
    host.Destroy();
    EXPECT_TRUE(childDestroyed);
}

TEST_F(RoutineTest, WaitSecondsResumesAtTheFirstFrameAtOrAfterItsEnd) {
    std::vector<double> resumedAt;
    host.StartRoutine(WaitThenMark(0.05, &resumedAt, &stage.GetClock()));
    host.StartRoutine(WaitThenMark(0.0, &resumedAt, &stage.GetClock()));
    // The frame at 0.04 is too early for the 0.05 wait and the one at 0.05 meets it exactly. The
    // zero wait was started second but is recorded first, at 0.02; 0.07 shows that neither resumes
    // twice.
    for (double t : {0.02, 0.04, 0.05, 0.07}) {
        RunStageFrame(stage, t);
    }
    EXPECT_EQ(resumedAt, (std::vector<double>{0.02, 0.05}));  // even a zero wait waits for the next frame
}

TEST_F(RoutineTest, NextFixedStepResumesInTheFixedStepsWithTheirTimes) {
    std::vector<double> times;
    host.StartRoutine(TickOnFixedSteps(&times, &stage.GetClock(), 3));
    RunStageFrame(stage, 0.045);  // steps at 0.02 and 0.04
    RunStageFrame(stage, 0.061);  // step at 0.06
    ASSERT_EQ(times.size(), 3u);
    // Compared with a tolerance because multiples of 0.02 have no exact binary form.
    EXPECT_NEAR(times[0], 0.02, 1e-9);
    EXPECT_NEAR(times[1], 0.04, 1e-9);
    EXPECT_NEAR(times[2], 0.06, 1e-9);
}

TEST_F(RoutineTest, DetachedRoutinesSurviveTheSceneAndHiddenHostsRefuseNewOnes) {
    std::vector<double> resumedAt;
    stage.StartDetached(WaitThenMark(0.1, &resumedAt, &stage.GetClock()));
    // This takes the fixture's host with it, so `host` must not be used from here on. The detached
    // routine hangs on the stage and not on an element, so it stays.
    stage.SceneRoot().DestroyChildren();
    RunStageFrame(stage, 0.2);
    EXPECT_EQ(resumedAt.size(), 1u);

    Element& hidden = stage.SceneRoot().AddChild("Hidden");
    hidden.SetActive(false);
    // An id of 0 means the routine was refused. The count of 0 below shows that its body was not
    // even entered, though the coroutine object had been made.
    EXPECT_EQ(hidden.StartRoutine(CountFrames(&frames, &destroyed)), 0u);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(stage.Routines().RunningCount(), 0u);

    Element loose("NotOnStage");
    EXPECT_EQ(loose.StartRoutine(CountFrames(&frames, &destroyed)), 0u);
}

TEST_F(RoutineTest, AnEscapingExceptionIsLoggedAndEndsOnlyThatRoutine) {
    LogRecorder logs;
    int steps = 0;
    const RoutineId failing = host.StartRoutine(Throws(&steps));
    // Shares the failing routine's host, so its count of 3 (start and two frames) shows that the
    // exception ended neither the host's other routines nor the frame.
    host.StartRoutine(CountFrames(&frames, &destroyed));
    RunStageFrame(stage, 0.02);
    EXPECT_FALSE(stage.Routines().IsRunning(failing));
    EXPECT_TRUE(logs.Contains("boom"));
    RunStageFrame(stage, 0.04);
    EXPECT_EQ(frames, 3);
}

// A frame that, as it goes, hides the host of other routines stops those too,
// whichever way the first was stopped.
TEST_F(RoutineTest, AFrameThatHidesAnotherHostAsItGoesStopsThoseRoutinesToo) {
    struct Case {
        const char* what;
        void (*stop)(Stage& stage, Element& first);
    };
    const Case cases[] = {
        {"all stopped", [](Stage& s, Element&) { s.Routines().StopAll(); }},
        {"its host destroyed", [](Stage&, Element& first) { first.Destroy(); }},
        {"its host hidden", [](Stage&, Element& first) { first.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Element& first = host.AddChild("First");
        Element& second = host.AddChild("Second");
        bool firstGone = false;
        bool secondGone = false;
        bool thirdGone = false;
        // Stopping this routine destroys its frame, whose local hides `second`, which in turn
        // stops the two counting routines. Routines are thus removed while another removal is
        // still under way.
        first.StartRoutine(HideWhenGone(second.Ref(), &firstGone));
        second.StartRoutine(CountFrames(&frames, &secondGone));
        second.StartRoutine(CountFrames(&framesB, &thirdGone));
        c.stop(stage, first);
        EXPECT_TRUE(firstGone);
        EXPECT_TRUE(secondGone);
        EXPECT_TRUE(thirdGone);
        EXPECT_EQ(stage.Routines().RunningCount(), 0u);
        // A frame after the nested removals shows that the stage holds nothing stale that it would
        // try to resume.
        RunStageFrame(stage, stage.GetClock().Time() + 0.02);
        host.DestroyChildren();
    }
}

// Waits counted on a time line stand still while it is paused - not due, no
// frame wanted, no timed wake - and then go on with the time they had left,
// while waits on the clock run on. The line never runs backward.
TEST_F(RoutineTest, WaitsOnAPausedTimeLineStandStillAndGoOnWithTheTimeTheyHadLeft) {
    auto line = std::make_shared<Timeline>(stage.GetClock());
    std::vector<double> onLine;
    std::vector<double> onClock;
    std::vector<double> lineSteps;
    host.StartRoutine(WaitOnLine(1.0, line, &onLine, &stage.GetClock()));
    host.StartRoutine(WaitThenMark(1.0, &onClock, &stage.GetClock()));
    Element& stepper = host.AddChild("Stepper");
    stepper.StartRoutine(StepOnLine(line, &lineSteps));
    RunStageFrame(stage, 0.4);
    line->Pause();
    // The line was made at clock time 0, so until its first pause it reads the same as the clock.
    EXPECT_DOUBLE_EQ(line->Time(), 0.4);
    const std::size_t stepsBefore = lineSteps.size();
    stepper.Destroy();  // a stepping routine keeps frames coming; without it all sleep
    EXPECT_FALSE(stage.Routines().WantsNextFrame());
    ASSERT_TRUE(stage.Routines().NextTimedWake().has_value());
    EXPECT_DOUBLE_EQ(*stage.Routines().NextTimedWake(), 1.0);  // only the clock's wait
    for (double t : {1.0, 2.0, 3.05}) {
        RunStageFrame(stage, t);
    }
    EXPECT_EQ(onClock, std::vector<double>{1.0});
    EXPECT_TRUE(onLine.empty());
    EXPECT_DOUBLE_EQ(line->Time(), 0.4);
    EXPECT_FALSE(stage.Routines().NextTimedWake().has_value());

    line->Resume();  // paused 2.65 s: 132 whole steps (2.64 s) are taken off
    EXPECT_NEAR(line->Time(), 0.41, 1e-9);
    ASSERT_TRUE(stage.Routines().NextTimedWake().has_value());
    // The wait ends at 1.0 on the line, which now runs 2.64 s behind the clock: 1.0 + 2.64 = 3.64.
    EXPECT_NEAR(*stage.Routines().NextTimedWake(), 3.64, 1e-9);
    // At 3.6 the line reads 0.96, short of 1.0; at 3.65 it reads 1.01, so that frame resumes the
    // wait.
    RunStageFrame(stage, 3.6);
    EXPECT_TRUE(onLine.empty());
    RunStageFrame(stage, 3.65);
    ASSERT_EQ(onLine.size(), 1u);
    EXPECT_NEAR(onLine[0], 3.65, 1e-9);
    EXPECT_EQ(lineSteps.size(), stepsBefore);

    // Fixed steps on the line after a pause keep to the clock's grid and never go back.
    std::vector<double> steps;
    Element& again = host.AddChild("Again");
    again.StartRoutine(StepOnLine(line, &steps));
    // Paused from 3.65 to 3.7, which is two and a half steps, so two whole steps (0.04 s) are
    // taken off. Shifting by whole steps is what keeps the line's steps on multiples of 0.02.
    line->Pause();
    RunStageFrame(stage, 3.7);
    line->Resume();
    RunStageFrame(stage, 3.75);
    ASSERT_FALSE(steps.empty());
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i], steps[i - 1]);
    }
    // std::remainder gives the signed distance to the nearest multiple, so a time a hair below one
    // comes out near 0; std::fmod would give nearly 0.02.
    EXPECT_NEAR(std::remainder(steps.back(), 0.02), 0.0, 1e-6);
}

TEST_F(RoutineTest, StopEndsOneRoutineByItsId) {
    const RoutineId a = host.StartRoutine(CountFrames(&frames, &destroyed));
    host.StartRoutine(CountFrames(&framesB, &destroyedB));
    host.StopRoutine(a);
    RunStageFrame(stage, 0.02);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(destroyedB);
    // The first routine keeps only its starting count, while its neighbour on the same host gains
    // the frame's.
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(framesB, 2);
}

}  // namespace
}  // namespace platform
