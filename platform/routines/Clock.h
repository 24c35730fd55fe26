#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// The game clock: seconds since start as the frames report them, a frame
// counter, and a fixed simulation step run from an accumulator. The game never
// scales or pauses it. Fixed step k (k = 1, 2, …) belongs to the time k × step;
// a frame runs every step whose time has been reached, but at most
// `maxCatchUpSteps` of them: after a long stall the older steps are skipped, so
// the simulation never spirals trying to catch up.
class Clock {
public:
    static constexpr double DEFAULT_FIXED_STEP = 0.02;
    static constexpr int DEFAULT_MAX_CATCH_UP_STEPS = 8;

    explicit Clock(double fixedStep = DEFAULT_FIXED_STEP, int maxCatchUpSteps = DEFAULT_MAX_CATCH_UP_STEPS);

    // Starts a frame at `seconds` since start; an earlier value than the last
    // frame's is taken as the last frame's (time never runs backward).
    void BeginFrame(double seconds);
    // Runs `step` once for every fixed step due in this frame (see above);
    // inside `step`, Time() is that step's time. Returns how many ran.
    int RunFixedSteps(const std::function<void()>& step);
    // The number of the last fixed step a frame at `seconds` reaches.
    std::uint64_t StepReachedAt(double seconds) const;
    // Takes every fixed step numbered below `step` as run, as the catch-up cap
    // does with a backlog: for a virtual clock that passes over frames whose
    // steps would only sample animations (platform/headless/HeadlessFramePacer.h).
    void PassOverStepsBefore(std::uint64_t step);

    // The current game time: the running fixed step's time inside a fixed step,
    // the frame's time otherwise.
    double Time() const { return mInFixedStep ? FixedTime() : mFrameTime; }
    double FrameTime() const { return mFrameTime; }
    double FixedTime() const { return static_cast<double>(mFixedStepCount) * mFixedStep; }
    // Seconds between the last two frames.
    double DeltaTime() const { return mDeltaTime; }
    std::uint64_t FrameCount() const { return mFrameCount; }
    std::uint64_t FixedStepCount() const { return mFixedStepCount; }
    double FixedStep() const { return mFixedStep; }
    bool InFixedStep() const { return mInFixedStep; }
    // The time of the next fixed step not yet run.
    double NextFixedStepTime() const { return static_cast<double>(mFixedStepCount + 1) * mFixedStep; }

private:
    double mFixedStep;
    int mMaxCatchUpSteps;
    double mFrameTime = 0.0;
    double mDeltaTime = 0.0;
    std::uint64_t mFrameCount = 0;
    std::uint64_t mFixedStepCount = 0;
    bool mInFixedStep = false;
};

}  // namespace platform
