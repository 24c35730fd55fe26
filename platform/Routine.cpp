/*
 * Connects coroutines to a scheduler through a shared RoutineRun. Awaiting a child copies the
 * parent's run into it and starts it at once; when the child ends, control passes straight back to
 * the parent. A wait writes what it waits for, and which coroutine to resume, into the run, so the
 * run points at the innermost waiting routine. The free functions only fill in awaiters; nothing
 * is recorded until one is awaited.
 */
#include "platform/Routine.h"

#include <exception>
#include <utility>

#include "common/core/MyLogger.h"
#include "platform/Clock.h"
#include "platform/RoutineScheduler.h"
#include "platform/Timeline.h"

namespace platform {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    if (auto continuation = finished.promise().continuation) {
        return continuation;
    }
    // Without an awaiting parent, control returns to whoever resumed the routine.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() const noexcept {
    try {
        // Rethrows the exception in flight to learn its type. Since it is logged and not passed
        // on, the coroutine goes to its final suspend point, and an awaiting parent carries on as
        // after a normal end.
        throw;
    } catch (const std::exception& exception) {
        Game::MyLogger::LogException(nullptr, exception);
    } catch (...) {
        Game::MyLogger::LogError(nullptr, "Routine ended by an unknown exception");
    }
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& promise = child.promise();
    promise.run = parent.promise().run;
    promise.continuation = parent;
    return child;
}

Routine::Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The old frame must go before its handle is overwritten, or it would leak. Emptying the
        // other's handle leaves a single owner to destroy the frame.
        if (mHandle) {
            mHandle.destroy();
        }
        mHandle = std::exchange(other.mHandle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (mHandle) {
        mHandle.destroy();
    }
}

void RoutineWaitAwaiter::await_suspend(Routine::Handle waiting) noexcept {
    RoutineRun* run = waiting.promise().run;
    if (run == nullptr || run->scheduler == nullptr) {
        // Resumed outside a scheduler: nobody will ever resume it; it is
        // destroyed with its owner.
        return;
    }
    const Clock& clock = run->scheduler->GetClock();
    run->resumePoint = waiting;
    run->wait = kind;
    // Count and time are taken now, so a wait is measured from the moment of awaiting: 2 seconds
    // awaited at time 10 end at 12, on the timeline if there is one, else on the game clock.
    run->afterCount = kind == RoutineWait::NextFixedStep ? clock.FixedStepCount() : clock.FrameCount();
    run->untilTime = (timeline ? timeline->Time() : clock.Time()) + seconds;
    run->until = std::move(until);
    run->timeline = timeline;
    run->samplesUntil = samplesUntil;
}

RoutineWaitAwaiter NextFrame() {
    return {RoutineWait::NextFrame, 0.0, {}, {}, {}};
}
RoutineWaitAwaiter NextInputFrame() {
    return {RoutineWait::NextInput, 0.0, {}, {}, {}};
}
RoutineWaitAwaiter NextFixedStep() {
    return {RoutineWait::NextFixedStep, 0.0, {}, {}, {}};
}
RoutineWaitAwaiter WaitSeconds(double seconds) {
    return {RoutineWait::Seconds, seconds, {}, {}, {}};
}
RoutineWaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait::Until, 0.0, std::move(condition), {}, {}};
}
RoutineWaitAwaiter NextFrame(std::shared_ptr<const Timeline> line) {
    return {RoutineWait::NextFrame, 0.0, {}, std::move(line), {}};
}
RoutineWaitAwaiter NextFixedStep(std::shared_ptr<const Timeline> line) {
    return {RoutineWait::NextFixedStep, 0.0, {}, std::move(line), {}};
}
RoutineWaitAwaiter WaitSeconds(double seconds, std::shared_ptr<const Timeline> line) {
    return {RoutineWait::Seconds, seconds, {}, std::move(line), {}};
}
SamplingScope::~SamplingScope() {
    if (mRun != nullptr) {
        mRun->scopeUntil.reset();
        mRun->scopeLine = nullptr;
    }
}

bool SamplingScopeAwaiter::await_suspend(Routine::Handle routine) noexcept {
    run = routine.promise().run;
    if (run != nullptr) {
        run->scopeUntil = endTime;
        run->scopeLine = line;
    }
    // False means the coroutine does not stay suspended; the await only uses this moment to reach
    // the promise and its run.
    return false;
}

SamplingScopeAwaiter SampleOnlyUntil(double endTime, std::shared_ptr<const Timeline> line) {
    return {endTime, std::move(line), nullptr};
}

RoutineWaitAwaiter NextAnimationStep(double endTime, std::shared_ptr<const Timeline> line) {
    return {RoutineWait::NextFixedStep, 0.0, {}, std::move(line), endTime};
}
RoutineWaitAwaiter NextAnimationFrame(double endTime, std::shared_ptr<const Timeline> line) {
    return {RoutineWait::NextFrame, 0.0, {}, std::move(line), endTime};
}

}  // namespace platform
