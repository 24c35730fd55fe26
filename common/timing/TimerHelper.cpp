/*
 * Builds timed routines that report progress from 0 to 1 to callbacks, checking the clock on fixed
 * steps. TickTimer is the core: the timer methods wrap it directly, while the animation and the
 * card flip await it and add callbacks around it. Delayed calls work differently: they wait by
 * frame and seconds, and run on the persistent host, which has to be set first. The clock is held
 * by pointer, so it must outlive the routines.
 */
#include "common/timing/TimerHelper.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Element.h"
#include "platform/ElementRef.h"

namespace Game {

namespace {

// Parameters by value: the routine may outlive its caller.
platform::Routine TickTimer(const platform::Clock* clock, double startTime, float duration,
                            std::function<void(float)> onTick, std::function<void()> onEnd) {
    const double endTime = startTime + static_cast<double>(duration);
    if (onTick) {
        onTick(0.0f);
    }
    // A step whose time differs from the end only by rounding counts as at the
    // end: durations are floats (0.1f is 1.5e-9 above 0.1), steps are 0.02 s apart.
    constexpr double SAME_TIME = 1e-6;
    // The largest float below 1: only the final tick reports exactly 1.
    constexpr float BELOW_ONE = 0.99999994f;
    while (clock->Time() < endTime - SAME_TIME) {
        if (onTick) {
            // Progress comes from the clock, not from counting steps, so a late step catches up:
            // 0.2 s into a 0.5 s timer gives 0.4. The clamp keeps a start time still ahead of the
            // clock at 0.
            const double fraction = (clock->Time() - startTime) / static_cast<double>(duration);
            onTick(std::clamp(static_cast<float>(fraction), 0.0f, BELOW_ONE));
        }
        co_await platform::NextFixedStep();
    }
    if (onTick) {
        onTick(1.0f);
    }
    if (onEnd) {
        onEnd();
    }
}

platform::Routine DelayedCall(float duration, std::function<void()> onFinish) {
    // Even a zero duration waits for the next frame before onFinish is called.
    co_await platform::NextFrame();
    co_await platform::WaitSeconds(static_cast<double>(duration));
    if (onFinish) {
        onFinish();
    }
}

platform::Routine Animation(const platform::Clock* clock, float duration, std::function<void()> onStart,
                            std::function<void(float)> onAnimation, std::function<void()> onEnd) {
    if (onStart) {
        onStart();
    }
    // Named locals, never temporaries, in a co_await: g++ 12 may destroy
    // temporaries of a co_await expression twice.
    platform::Routine timer = TickTimer(clock, clock->Time(), duration, onAnimation, {});
    co_await timer;
    // The timer has already ended on a tick of 1, so onAnimation gets 1 twice and must tolerate
    // the repeat.
    if (onAnimation) {
        onAnimation(1.0f);
    }
    if (onEnd) {
        onEnd();
    }
}

platform::Routine Flip(const platform::Clock* clock, float animTime, std::function<void(float)> vary,
                       std::function<void()> onHalfFlip) {
    const float half = animTime * 0.5f;
    // Each half holds its own copy of vary, which is also needed for the last call below. The
    // angle rises from 0 to 90 here and falls back to 0 in the second half, so it stays at 90
    // across onHalfFlip.
    std::function<void(float)> rising = [vary](float t) {
        if (vary)
            vary(90.0f * t);
    };
    std::function<void(float)> falling = [vary](float t) {
        if (vary)
            vary(90.0f - 90.0f * t);
    };
    platform::Routine firstHalf = TickTimer(clock, clock->Time(), half, rising, {});
    co_await firstHalf;
    if (onHalfFlip) {
        onHalfFlip();
    }
    // Starts from the current time, not from the planned middle, so a late first half or a slow
    // onHalfFlip delays the end instead of cutting this half short.
    platform::Routine secondHalf = TickTimer(clock, clock->Time(), half, falling, {});
    co_await secondHalf;
    if (vary) {
        vary(0.0f);
    }
}

}  // namespace

platform::Routine TimerHelper::Timer(float duration, std::function<void(float)> OnTick,
                                     std::function<void()> OnEventEnd) const {
    // The start time is read when Timer is called, so any delay before the routine is run counts
    // towards the duration.
    return TickTimer(mClock, mClock->Time(), duration, std::move(OnTick), std::move(OnEventEnd));
}

platform::Routine TimerHelper::TimerFrom(double startTime, float duration, std::function<void(float)> OnTick,
                                         std::function<void()> OnEventEnd) const {
    // startTime must come from the same clock, as Now gives it. With a start 0.3 s ago and a
    // duration of 0.5, the ticks begin with 0 and go on from about 0.6.
    return TickTimer(mClock, startTime, duration, std::move(OnTick), std::move(OnEventEnd));
}

double TimerHelper::Now() const {
    return mClock->Time();
}

void TimerHelper::CallAfterDelay(float duration, std::function<void()> OnFinish) const {
    // When there is no host element, the call is dropped and OnFinish never runs.
    if (platform::Element* host = mHost.Get()) {
        host->StartRoutine(DelayedCall(duration, std::move(OnFinish)));
    }
}

void TimerHelper::SetPersistentHost(platform::Element* host) {
    // A null host clears the reference, after which delayed calls are dropped.
    mHost = host ? host->Ref() : platform::ElementRef();
}

platform::Routine AnimationController::AnimationListener(const platform::Clock& clock, float duration,
                                                         std::function<void()> OnAnimationStart,
                                                         std::function<void(float)> OnAnimation,
                                                         std::function<void()> OnAnimationEnd) {
    return Animation(&clock, duration, std::move(OnAnimationStart), std::move(OnAnimation),
                     std::move(OnAnimationEnd));
}

platform::Routine CardAnimationHelper::FlipCard(const platform::Clock& clock, float animTime,
                                                std::function<void(float)> vary,
                                                std::function<void()> OnHalfFlip) {
    return Flip(&clock, animTime, std::move(vary), std::move(OnHalfFlip));
}

}  // namespace Game
