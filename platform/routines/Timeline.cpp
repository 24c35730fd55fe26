#include "platform/routines/Timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/routines/Clock.h"

namespace platform {

double Timeline::Time() const {
    return (mPaused ? mPausedAt : mClock.Time()) - mPausedTotal;
}

void Timeline::Pause() {
    if (mPaused) {
        return;
    }
    mPaused = true;
    mPausedAt = mClock.Time();
}

void Timeline::Resume() {
    if (!mPaused) {
        return;
    }
    mPaused = false;
    const double step = mClock.FixedStep();
    const double paused = std::max(0.0, mClock.Time() - mPausedAt);
    // A tiny tolerance keeps a pause of exactly n steps (up to rounding) at n.
    mPausedTotal += std::floor(paused / step + 1e-9) * step;
}

}  // namespace platform
