#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/elements/ElementRef.h"
#include "platform/routines/Routine.h"

namespace platform {

class Clock;
class Element;
class Stage;

using RoutineId = std::uint64_t;  // 0 means "not started"

// Frames and fixed steps that would only sample animations: a frame earlier
// than `beforeTime` (game time) whose fixed steps are all numbered below
// `beforeStep` (step k belongs to the time k x step) may be left out.
struct QuietSpan {
    double beforeTime = 0.0;
    std::uint64_t beforeStep = 0;
    // Some routine inside a SamplingScope may start moves in the steps left
    // out: the last of them must run before the next step with work.
    bool catchUp = false;

    // Nothing waits on time: every frame may be left out.
    static QuietSpan Always();
    // The next frame (and fixed step) has work.
    static QuietSpan Never(const Clock& clock);
    // A wait that ends at the first frame at or after `time`.
    void LimitFrames(double time);
    // A wait that ends at the first fixed step at or after `time`.
    void LimitSteps(const Clock& clock, double time);
};

// Owns every started routine and resumes each one when what it waits for has
// come. A routine has a host element (or none, for scheduler-level tests); it
// is stopped as soon as the host is destroyed, hidden or taken off the stage.
// Stopping a routine that is running right now (it hid its own host, say) is
// deferred until it next suspends: its frame is never destroyed under it.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock, const Stage* stage = nullptr);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine and runs it at once up to its first wait. Returns its
    // id, or 0 when the routine is empty or finished without waiting.
    RoutineId Start(Routine routine, Element* host);
    void Stop(RoutineId id);
    void StopHostedBy(const Element& host);
    // Stops every routine whose host is gone, hidden or no longer on the stage.
    void StopOrphaned();
    void StopAll();

    bool IsRunning(RoutineId id) const;
    std::size_t RunningCount() const;

    // The two passes of the frame loop.
    void RunFixedStep();
    void RunFrame();

    // For the idle loop: whether some routine wants the very next frame or
    // fixed step (or polls a condition), and the earliest time a timed wait ends.
    bool WantsNextFrame() const;
    std::optional<double> NextTimedWake() const;
    // For a run that draws nothing: which coming frames and fixed steps would
    // only resume routines that sample an animation (NextAnimationStep), up to
    // the first timed wait or animation end. None while some routine wants
    // the very next frame or fixed step for more than that, polls a condition
    // or has lost its host (it is stopped in the next pass).
    QuietSpan Quiet() const;
    // The frame loop says that the current frame handled input (NextInputFrame waits for it).
    void NoteInputThisFrame();

    const Clock& GetClock() const { return mClock; }

private:
    struct Entry {
        RoutineId id = 0;
        Routine routine;
        RoutineRun run;
        ElementRef host;
        bool hosted = false;
        bool running = false;
        bool stopped = false;
    };

    bool HostIsGone(const Entry& entry) const;
    // A wait counted on a paused time line is not due and keeps no frame coming.
    static bool IsOnPausedLine(const RoutineRun& run);
    // The clock time a run's SamplingScope ends at; -infinity without one.
    static double ScopeEnd(const RoutineRun& run);
    bool IsDue(const Entry& entry, bool fixedPass) const;
    void Resume(Entry& entry);
    void StopEntry(Entry& entry);
    void RunPass(bool fixedPass);
    void Compact();

    const Clock& mClock;
    std::uint64_t mInputFrame = 0;  // the frame count of the last frame with input; 0: none yet
    const Stage* mStage;
    std::vector<std::unique_ptr<Entry>> mEntries;
    RoutineId mNextId = 1;
    int mPassDepth = 0;  // > 0 while a pass or a start is resuming routines
};

}  // namespace platform
