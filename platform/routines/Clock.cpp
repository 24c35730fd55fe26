#include "platform/routines/Clock.h"

#include <algorithm>
#include <cmath>

#include "common/core/ActionExtension.h"

namespace platform {

Clock::Clock(double fixedStep, int maxCatchUpSteps)
    : mFixedStep(fixedStep > 0.0 ? fixedStep : DEFAULT_FIXED_STEP),
      mMaxCatchUpSteps(std::max(1, maxCatchUpSteps)) {}

void Clock::BeginFrame(double seconds) {
    const double now = std::max(seconds, mFrameTime);
    mDeltaTime = now - mFrameTime;
    mFrameTime = now;
    ++mFrameCount;
}

std::uint64_t Clock::StepReachedAt(double seconds) const {
    // A tiny tolerance keeps a step whose time equals the frame's time (up to
    // rounding) from slipping to the next frame.
    const double reached = std::floor(seconds / mFixedStep + 1e-9);
    return static_cast<std::uint64_t>(std::max(0.0, reached));
}

void Clock::PassOverStepsBefore(std::uint64_t step) {
    if (step > 0) {
        mFixedStepCount = std::max(mFixedStepCount, step - 1);
    }
}

int Clock::RunFixedSteps(const std::function<void()>& step) {
    const std::uint64_t target = StepReachedAt(mFrameTime);
    if (target <= mFixedStepCount) {
        return 0;
    }
    std::uint64_t due = target - mFixedStepCount;
    const auto cap = static_cast<std::uint64_t>(mMaxCatchUpSteps);
    if (due > cap) {
        mFixedStepCount += due - cap;  // skip the backlog, keep the latest steps
        due = cap;
    }
    int ran = 0;
    for (std::uint64_t i = 0; i < due; ++i) {
        ++mFixedStepCount;
        mInFixedStep = true;
        Game::ActionExtension::Run(step);
        mInFixedStep = false;
        ++ran;
    }
    return ran;
}

}  // namespace platform
