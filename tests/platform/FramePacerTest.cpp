// A headless run that leaves out the frames which would only sample
// animations sees, at every moment something happens, what the run with every
// frame sees: the same times, the same fixed steps, the same poses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/elements/Element.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/HeadlessFramePacer.h"
#include "platform/routines/Routine.h"
#include "platform/routines/Timeline.h"

namespace platform {
namespace {

constexpr double STEP = Clock::DEFAULT_FIXED_STEP;

using Log = std::vector<std::string>;

// What something that acts would see: the time, the fixed step, and where the
// animated elements stand.
std::string Exact(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

void Note(Log* log, const Clock* clock, const std::string& what, const Element* a, const Element* b) {
    log->push_back(what + " t=" + Exact(clock->Time()) + " step=" + std::to_string(clock->FixedStepCount()) +
                   " a=" + Exact(a->Position().x) + " b=" + Exact(b->Position().x));
}

// Slides an element from x = 0 to 100 over `duration` on fixed steps, as the
// tick timer does: until its end it only sets what the time gives.
Routine Slide(ElementRef element, const Clock* clock, std::shared_ptr<const Timeline> line, double duration,
              Log* log) {
    const auto now = [&] { return line ? line->Time() : clock->Time(); };
    const double start = now();
    const double end = start + duration;
    while (now() < end) {
        if (Element* e = element.Get()) {
            e->SetPosition({static_cast<float>(100.0 * (now() - start) / duration), 0.0f});
        }
        RoutineWaitAwaiter step = NextAnimationStep(end, line);
        co_await step;
    }
    element.Get()->SetPosition({100.0f, 0.0f});
    log->push_back("slide ended t=" + Exact(clock->Time()));
}

// Moves each element by 10, one after the other, each move starting from
// where its element stands then, as a hand is laid out card by card; in a
// sampling scope up to the last move's start.
Routine MoveInTurn(std::vector<ElementRef> elements, const Clock* clock, Log* log) {
    constexpr double MOVE = 0.1;
    const double start = clock->Time();
    SamplingScopeAwaiter samples = SampleOnlyUntil(start + static_cast<double>(elements.size() - 1) * MOVE);
    const SamplingScope scope = co_await samples;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Element* element = elements[i].Get();
        const double from = element->Position().x;
        const double moveStart = start + static_cast<double>(i) * MOVE;
        const double moveEnd = moveStart + MOVE;
        while (clock->Time() < moveEnd) {
            element->SetPosition(
                {static_cast<float>(from + 10.0 * (clock->Time() - moveStart) / MOVE), 0.0f});
            RoutineWaitAwaiter step = NextAnimationStep(moveEnd);
            co_await step;
        }
        element->SetPosition({static_cast<float>(from + 10.0), 0.0f});
    }
    log->push_back("moves ended t=" + Exact(clock->Time()));
}

// An animation whose end moves another element at once: for a move in a
// sampling scope, something that happens.
Routine NudgeAtEnd(ElementRef other, double end) {
    while (true) {
        RoutineWaitAwaiter step = NextAnimationStep(end);
        co_await step;
        if (other.Get()->GetStage()->GetClock().Time() >= end) {
            break;
        }
    }
    other.Get()->SetPosition({other.Get()->Position().x + 1000.0f, 0.0f});
}

// Things that act now and then: timed waits, a poll, a paused line, new animations.
Routine Events(Element* host, Element* a, Element* b, const Clock* clock, std::shared_ptr<Timeline> line,
               Log* log) {
    host->StartRoutine(Slide(a->Ref(), clock, nullptr, 0.77, log));
    // The third element's move runs from 0.2 to 0.3 s: the nudge lands in it.
    host->StartRoutine(NudgeAtEnd(b->Ref(), 0.25));
    std::vector<ElementRef> inTurn;
    for (int i = 0; i < 5; ++i) {
        inTurn.push_back(i == 2 ? b->Ref() : host->AddChild("InTurn" + std::to_string(i)).Ref());
    }
    host->StartRoutine(MoveInTurn(inTurn, clock, log));
    for (const double wait : {0.33, 0.05, 0.0, 0.61}) {
        co_await WaitSeconds(wait);
        Note(log, clock, "wait " + Exact(wait), a, b);
    }
    co_await NextFrame();
    Note(log, clock, "next frame", a, b);
    int polls = 0;
    std::function<bool()> third = [&polls] { return ++polls == 3; };
    RoutineWaitAwaiter until = WaitUntil(third);
    co_await until;
    Note(log, clock, "polled", a, b);
    host->StartRoutine(Slide(a->Ref(), clock, line, 0.5, log));
    co_await WaitSeconds(0.21);
    line->Pause();
    Note(log, clock, "paused", a, b);
    co_await WaitSeconds(0.4);
    line->Resume();
    Note(log, clock, "resumed", a, b);
    RoutineWaitAwaiter onLine = WaitSeconds(0.13, line);
    co_await onLine;
    Note(log, clock, "on the line", a, b);
    co_await WaitSeconds(1.0);
    Note(log, clock, "done", a, b);
}

struct PacedRun {
    Log log;
    std::uint64_t framesLeftOut = 0;
    std::uint64_t framesRun = 0;
};

PacedRun Play(bool paced) {
    HeadlessOptions options;
    options.drawing = false;
    options.frameInterval = STEP;
    HeadlessApp app(options);
    Application& engine = app.App();
    Element& host = engine.SceneRoot().AddChild("Host");
    Element& a = host.AddChild("A");
    Element& b = host.AddChild("B");
    auto line = std::make_shared<Timeline>(engine.GetClock());
    PacedRun run;
    host.StartRoutine(Events(&host, &a, &b, &engine.GetClock(), line, &run.log));
    HeadlessFramePacer pacer(engine, app.Driver(), STEP);
    while (engine.GetClock().FrameTime() < 4.0) {
        if (paced) {
            pacer.RunNextFrame();
        } else {
            app.Driver().AdvanceTime(STEP);
            engine.RunFrame();
            ++run.framesRun;
        }
    }
    if (paced) {
        run.framesLeftOut = pacer.FramesLeftOut();
        run.framesRun = pacer.FramesRun();
    }
    return run;
}

TEST(FramePacerTest, LeftOutFramesChangeNothingThatAnythingActingSees) {
    const PacedRun everyFrame = Play(false);
    const PacedRun paced = Play(true);
    ASSERT_EQ(everyFrame.log.size(), 13u);
    EXPECT_EQ(paced.log, everyFrame.log);
    EXPECT_GT(paced.framesLeftOut, 0u);
    EXPECT_LT(paced.framesRun * 2, everyFrame.framesRun);
}

Routine Await(RoutineWaitAwaiter wait) {
    co_await wait;
}

Routine InScope(double scopeEnd, double ownEnd) {
    SamplingScopeAwaiter samples = SampleOnlyUntil(scopeEnd);
    const SamplingScope scope = co_await samples;
    RoutineWaitAwaiter step = NextAnimationStep(ownEnd);
    co_await step;
}

// What keeps the next frame coming and what lets frames be left out, each
// routine alone, started at 0.02 s (one frame, one fixed step in).
TEST(FramePacerTest, OnlyAnimationStepsAndTimedWaitsLetFramesBeLeftOut) {
    constexpr double NEVER = std::numeric_limits<double>::infinity();
    constexpr std::uint64_t NO_STEP = std::numeric_limits<std::uint64_t>::max();
    const Clock lineClock;
    auto paused = std::make_shared<Timeline>(lineClock);
    paused->Pause();
    const struct {
        const char* what;
        std::function<Routine()> start;
        double beforeTime;
        std::uint64_t beforeStep;
        bool catchUp;
    } cases[] = {
        {"nothing", {}, NEVER, NO_STEP, false},
        {"a timed wait", [] { return Await(WaitSeconds(1.0)); }, 1.02 - 1e-6, NO_STEP, false},
        {"an animation step", [] { return Await(NextAnimationStep(0.5)); }, NEVER, 25, false},
        {"an animation frame", [] { return Await(NextAnimationFrame(0.5)); }, 0.5 - 1e-6, NO_STEP, false},
        {"a sampling scope", [] { return InScope(2.0, 0.5); }, NEVER, 100, true},
        {"a scope already over", [] { return InScope(0.1, 0.5); }, NEVER, 25, false},
        {"a wait for input", [] { return Await(NextInputFrame()); }, NEVER, NO_STEP, false},
        {"a wait on a paused line", [paused] { return Await(WaitSeconds(0.1, paused)); }, NEVER, NO_STEP,
         false},
        {"a plain fixed step", [] { return Await(NextFixedStep()); }, 0.02, 2, false},
        {"the next frame", [] { return Await(NextFrame()); }, 0.02, 2, false},
        {"a polled condition", [] { return Await(WaitUntil([] { return false; })); }, 0.02, 2, false},
    };
    for (const auto& c : cases) {
        HeadlessOptions options;
        options.drawing = false;
        options.frameInterval = STEP;
        HeadlessApp app(options);
        app.RunFrames(1);
        if (c.start) {
            app.App().SceneRoot().AddChild("Host").StartRoutine(c.start());
        }
        const QuietSpan quiet = app.App().Quiet();
        if (c.beforeTime == NEVER) {
            EXPECT_EQ(quiet.beforeTime, NEVER) << c.what;
        } else {
            EXPECT_NEAR(quiet.beforeTime, c.beforeTime, 1e-12) << c.what;
        }
        EXPECT_EQ(quiet.beforeStep, c.beforeStep) << c.what;
        EXPECT_EQ(quiet.catchUp, c.catchUp) << c.what;
    }

    // A run that draws has nothing to leave out.
    HeadlessOptions drawn;
    drawn.frameInterval = STEP;
    HeadlessApp app(drawn);
    app.RunFrames(1);
    EXPECT_EQ(app.App().Quiet().beforeStep, 2u);
}

}  // namespace
}  // namespace platform
