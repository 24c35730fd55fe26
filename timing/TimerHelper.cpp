/*
 * Provides timed routines: a ticking timer, a delay, a start-to-end animation and a card flip.
 * TickTimer does the ticking for Timer, TimerFrom, the animation and the flip, while delays go
 * through DelayedCall. A helper counts in its time line when it has one and otherwise in the
 * clock; the animation and the flip take a clock and use no time line. The clock is kept as a
 * plain pointer, so it must outlive the routines that read it.
 */
#include "timing/TimerHelper.h"

#include <algorithm>

#include "common/core/ActionExtension.h"
#include "platform/Elements.h"
#include "platform/Routines.h"

namespace Game {

namespace {

// The time a helper counts in: its time line's when it has one.
double TimeOf(const platform::Clock* clock, const std::shared_ptr<const platform::Timeline>& line) {
    return line ? line->Time() : clock->Time();
}

// Parameters by value: the routine may outlive its caller.
platform::Routine TickTimer(const platform::Clock* clock, std::shared_ptr<const platform::Timeline> line,
                            double startTime, float duration, std::function<void(float)> onTick,
                            std::function<void()> onEnd) {
    // The end is fixed from the start time, so late or uneven steps don't add up to a longer
    // timer.
    const double endTime = startTime + static_cast<double>(duration);
    ActionExtension::Run(onTick, 0.0f);
    // A step whose time differs from the end only by rounding counts as at the
    // end: durations are floats (0.1f is 1.5e-9 above 0.1), steps are 0.02 s apart.
    constexpr double SAME_TIME = 1e-6;
    // The largest float below 1: only the final tick reports exactly 1.
    constexpr float BELOW_ONE = 0.99999994f;
    // A timer of zero length that starts now skips this loop: it reports 0, then 1, and ends
    // without waiting.
    while (TimeOf(clock, line) < endTime - SAME_TIME) {
        if (onTick) {
            const double fraction = (TimeOf(clock, line) - startTime) / static_cast<double>(duration);
            // The clamp holds the fraction at 0 while the start time is still ahead, and keeps a
            // value that would round up to 1 just below it.
            onTick(std::clamp(static_cast<float>(fraction), 0.0f, BELOW_ONE));
        }
        // Until its end the timer only reports the fraction of its time.
        platform::RoutineWaitAwaiter step = platform::NextAnimationStep(endTime - SAME_TIME, line);
        co_await step;
    }
    ActionExtension::Run(onTick, 1.0f);
    ActionExtension::Run(onEnd);
}

platform::Routine DelayedCall(std::shared_ptr<const platform::Timeline> line, float duration,
                              std::function<void()> onFinish) {
    // The duration is counted from the next frame, so the whole wait is one frame plus the
    // duration.
    platform::RoutineWaitAwaiter frame = platform::NextFrame(line);
    co_await frame;
    platform::RoutineWaitAwaiter wait = platform::WaitSeconds(static_cast<double>(duration), line);
    co_await wait;
    ActionExtension::Run(onFinish);
}

platform::Routine Animation(const platform::Clock* clock, float duration, std::function<void()> onStart,
                            std::function<void(float)> onAnimation, std::function<void()> onEnd) {
    ActionExtension::Run(onStart);
    // Named locals, never temporaries, in a co_await: g++ 12 may destroy
    // temporaries of a co_await expression twice.
    platform::Routine timer = TickTimer(clock, nullptr, clock->Time(), duration, onAnimation, {});
    co_await timer;
    // The timer's final tick has already reported 1, so onAnimation receives it twice and must
    // tolerate the repeat.
    ActionExtension::Run(onAnimation, 1.0f);
    ActionExtension::Run(onEnd);
}

// The angle rises from 0 to 90 and falls back to 0 rather than going on to 180, so the card ends
// unrotated and onHalfFlip is the moment to change its face. With an animTime of 0.3, each half
// takes 0.15 seconds, and halfway through either one the angle is 45.
platform::Routine Flip(const platform::Clock* clock, float animTime, std::function<void(float)> vary,
                       std::function<void()> onHalfFlip) {
    const float half = animTime * 0.5f;
    std::function<void(float)> rising = [vary](float t) {
        if (vary)
            vary(90.0f * t);
    };
    std::function<void(float)> falling = [vary](float t) {
        if (vary)
            vary(90.0f - 90.0f * t);
    };
    platform::Routine firstHalf = TickTimer(clock, nullptr, clock->Time(), half, rising, {});
    co_await firstHalf;
    ActionExtension::Run(onHalfFlip);
    // The start time is read afresh here, so the second half has its full length even if the first
    // ended late.
    platform::Routine secondHalf = TickTimer(clock, nullptr, clock->Time(), half, falling, {});
    co_await secondHalf;
    ActionExtension::Run(vary, 0.0f);
}

}  // namespace

TimerHelper TimerHelper::OnTimeline(std::shared_ptr<const platform::Timeline> line) const {
    // Works on a copy: this helper keeps its own time line, and the copy shares its clock and
    // host.
    TimerHelper helper = *this;
    helper.mLine = std::move(line);
    return helper;
}

platform::Routine TimerHelper::Timer(float duration, std::function<void(float)> OnTick,
                                     std::function<void()> OnEventEnd) const {
    // Now() is evaluated at this call, so the time counts from here even if the routine is awaited
    // later.
    return TickTimer(mClock, mLine, Now(), duration, std::move(OnTick), std::move(OnEventEnd));
}

// The start may lie in the past, which lets a timer join partway: with a start of 2.0 and a
// duration of 0.5, a call at 2.1 reports 0 and then 0.2. The start must be in the same time that
// Now() returns.
platform::Routine TimerHelper::TimerFrom(double startTime, float duration, std::function<void(float)> OnTick,
                                         std::function<void()> OnEventEnd) const {
    return TickTimer(mClock, mLine, startTime, duration, std::move(OnTick), std::move(OnEventEnd));
}

double TimerHelper::Now() const {
    return TimeOf(mClock, mLine);
}

platform::RoutineWaitAwaiter TimerHelper::WaitFor(double seconds) const {
    return platform::WaitSeconds(seconds, mLine);
}

platform::SamplingScopeAwaiter TimerHelper::SampleOnlyUntil(double time) const {
    return platform::SampleOnlyUntil(time, mLine);
}

platform::Routine TimerHelper::Delay(float duration) const {
    return DelayedCall(mLine, duration, {});
}

void TimerHelper::CallAfterDelay(float duration, std::function<void()> OnFinish) const {
    // The routine runs on the host, not on the caller. Without a live host the call is dropped and
    // OnFinish never runs.
    if (platform::Element* host = mHost.Get()) {
        host->StartRoutine(DelayedCall(mLine, duration, std::move(OnFinish)));
    }
}

void TimerHelper::SetPersistentHost(platform::Element* host) {
    // Only a reference is kept, so the helper doesn't own the host; passing null clears it.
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
