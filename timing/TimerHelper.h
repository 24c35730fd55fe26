#pragma once

#include <functional>
#include <memory>

#include "platform/Elements.h"
#include "platform/Routines.h"

namespace platform {
class Clock;
class Element;
class Timeline;
}  // namespace platform

namespace Game {

// The two timing primitives every movement and pause of the game is made of.
// A helper made with only a clock runs tick timers; the app's own helper (in
// its services) also has the persistent host that delayed calls run on.
class TimerHelper {
public:
    explicit TimerHelper(const platform::Clock& clock) : mClock(&clock) {}

    // The same helper (the same persistent host) counting on `line`: its
    // timers, delayed calls and waits stand still while the line is paused.
    TimerHelper OnTimeline(std::shared_ptr<const platform::Timeline> line) const;

    // A tick timer: reports 0 (twice in its first step), then the elapsed
    // fraction at every fixed step while time remains, then exactly 1, then
    // calls OnEventEnd. It finishes at the first fixed step at or after its end
    // and does nothing until a host runs it or a routine awaits it. OnTick sets
    // what the fraction gives (a pose), so that only its last report counts: a
    // run that draws nothing may leave out the steps before the end.
    platform::Routine Timer(float duration, std::function<void(float)> OnTick,
                            std::function<void()> OnEventEnd = {}) const;
    // The same timer counted from `startTime` (at or before now): a chain of
    // timers that starts each one at the previous one's planned end keeps its
    // total time however the ends fall on fixed steps.
    platform::Routine TimerFrom(double startTime, float duration, std::function<void(float)> OnTick,
                                std::function<void()> OnEventEnd = {}) const;
    // The time now (a fixed step's time inside a fixed step): on the time
    // line when there is one, else the clock's.
    double Now() const;
    // A wait of `seconds` on this helper's time; keep it in a named local
    // before co_await (see the compiler rule in Routine.h).
    platform::RoutineWaitAwaiter WaitFor(double seconds) const;
    // A sampling scope up to `time` on this helper's time (see
    // platform::SampleOnlyUntil); keep it in a named local before co_await.
    platform::SamplingScopeAwaiter SampleOnlyUntil(double time) const;

    // The delayed call's wait as a routine to await: one frame, then
    // `duration` seconds, on this helper's time. It runs on whoever awaits it.
    platform::Routine Delay(float duration) const;

    // Runs OnFinish once, one frame plus `duration` seconds from now, on the
    // persistent host: it survives scene changes and cannot be cancelled.
    // Without a persistent host nothing is scheduled.
    void CallAfterDelay(float duration, std::function<void()> OnFinish) const;
    // The app's persistent manager installs its element here (null to remove).
    void SetPersistentHost(platform::Element* host);

private:
    const platform::Clock* mClock;
    std::shared_ptr<const platform::Timeline> mLine;
    platform::ElementRef mHost;
};

// A start callback, a tick timer forwarding every fraction, then a last 1 and the end callback.
class AnimationController {
public:
    static platform::Routine AnimationListener(const platform::Clock& clock, float duration,
                                               std::function<void()> OnAnimationStart,
                                               std::function<void(float)> OnAnimation,
                                               std::function<void()> OnAnimationEnd);
};

// A flip as an angle 0 -> 90 -> 0 degrees; OnHalfFlip at 90, the moment to swap face and back.
class CardAnimationHelper {
public:
    static platform::Routine FlipCard(const platform::Clock& clock, float animTime,
                                      std::function<void(float)> vary, std::function<void()> OnHalfFlip);
};

}  // namespace Game
