#pragma once

namespace platform {

class Clock;

// A time line that can stand still while the game clock runs on: the clock's
// time less the time spent paused. A routine's waits may be counted on one
// (NextFrame, NextFixedStep and WaitSeconds take it): while it is paused they
// are not due and keep no frame coming, and once it runs again each goes on
// where it stood, with the same time left. A pause is counted in whole fixed
// steps (its part of a step is not taken back), so the line never runs
// backward and its fixed steps stay on the clock's grid.
class Timeline {
public:
    explicit Timeline(const Clock& clock) : mClock(clock) {}

    // Seconds on this line: the clock's time (a fixed step's time inside one)
    // less the pauses; while paused, the time it paused at.
    double Time() const;
    bool IsPaused() const { return mPaused; }
    void Pause();
    void Resume();
    // The clock time at which this line will read `time` if it runs on.
    double ClockTimeAt(double time) const { return time + mPausedTotal; }

private:
    const Clock& mClock;
    bool mPaused = false;
    double mPausedAt = 0.0;     // clock time of the pause
    double mPausedTotal = 0.0;  // whole fixed steps spent paused so far
};

}  // namespace platform
