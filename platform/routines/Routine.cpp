/*
 * Supplies what routines need to run as coroutines: pooled frames, the hand-over between parent
 * and child, and the waits. Awaiting a child passes the parent's RoutineRun down and jumps into
 * the child; the child's end jumps back. A wait suspends the innermost coroutine and records in
 * that shared RoutineRun what it waits for, which the scheduler reads to decide when to resume it.
 */
#include "platform/routines/Routine.h"

#include <exception>
#include <utility>

#include "common/core/MyLogger.h"
#include "platform/routines/Clock.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/routines/Timeline.h"

namespace platform {

namespace {

// Freed frames wait in lists by size, 64 bytes apart up to 2 KiB, a bounded
// number each; larger frames, and every frame in a sanitizer build (which
// must see each one come and go), are the allocator's.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t POOLED_SIZES = 0;
#else
constexpr std::size_t POOLED_SIZES = 32;
#endif
constexpr std::size_t FRAME_GRAIN = 64;
constexpr std::uint32_t FRAMES_KEPT_PER_SIZE = 1024;

struct FreeFrame {
    FreeFrame* next;
};

// Trivially destructible, so a frame freed while the thread ends (a static's
// destructor) still finds it.
struct FreeFrames {
    // The extra slot keeps the arrays from having length zero when POOLED_SIZES is 0; no frame is
    // ever stored in it.
    FreeFrame* first[POOLED_SIZES + 1];
    std::uint32_t count[POOLED_SIZES + 1];
};
thread_local FreeFrames tFreeFrames{};

std::size_t SizeClassOf(std::size_t size) {
    // Sizes 1 to 64 give class 0, 65 gives 1 and 2048 gives 31; 2049 gives 32, the first class not
    // pooled. Zero is handled apart because size - 1 would wrap round.
    return size == 0 ? 0 : (size - 1) / FRAME_GRAIN;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = SizeClassOf(size);
    if (sizeClass >= POOLED_SIZES) {
        return ::operator new(size);
    }
    if (FreeFrame* frame = tFreeFrames.first[sizeClass]) {
        tFreeFrames.first[sizeClass] = frame->next;
        --tFreeFrames.count[sizeClass];
        return frame;
    }
    // Rounded up to the full class size, so a kept frame fits any later request of its class: 100
    // bytes takes 128 and can serve 65 to 128.
    return ::operator new((sizeClass + 1) * FRAME_GRAIN);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = SizeClassOf(size);
    if (sizeClass >= POOLED_SIZES) {
        ::operator delete(frame);
        return;
    }
    if (tFreeFrames.count[sizeClass] >= FRAMES_KEPT_PER_SIZE) {
        ::operator delete(frame);
        return;
    }
    // The link is written into the dead frame's own memory, so keeping it needs no allocation. The
    // frame joins the list of the thread that frees it.
    auto* freed = static_cast<FreeFrame*>(frame);
    freed->next = tFreeFrames.first[sizeClass];
    tFreeFrames.first[sizeClass] = freed;
    ++tFreeFrames.count[sizeClass];
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    // Returning the handle transfers control without a nested resume call. With no parent, the
    // no-op handle gives control back to whoever called resume.
    if (auto continuation = finished.promise().continuation) {
        return continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() const noexcept {
    try {
        // Rethrows the exception being handled, only to find its type. The coroutine then reaches
        // its final suspend, so an awaiting parent resumes normally.
        throw;
    } catch (const std::exception& exception) {
        Game::MyLogger::LogException(nullptr, exception);
    } catch (...) {
        Game::MyLogger::LogError(nullptr, "Routine ended by an unknown exception");
    }
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& promise = child.promise();
    // Must be set before the child runs, or its first wait would find no scheduler and never be
    // resumed.
    promise.run = parent.promise().run;
    promise.continuation = parent;
    return child;
}

Routine::Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (mHandle) {
            mHandle.destroy();
        }
        mHandle = std::exchange(other.mHandle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (mHandle) {
        // Destroying the suspended frame also destroys its locals, among them a Routine it was
        // awaiting, so a whole chain goes from the outside in.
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
    // Only a later count makes the wait due: one begun in frame 10 ends in frame 11 at the
    // earliest.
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
    // Returning false lets the routine continue at once; await_suspend is used only because it
    // receives the handle, and through it the run.
    return false;
}

SamplingScopeAwaiter SampleOnlyUntil(double endTime, std::shared_ptr<const Timeline> line) {
    return {endTime, std::move(line), nullptr};
}

// The end time only informs RoutineScheduler::Quiet; it does not change when the wait is due.
RoutineWaitAwaiter NextAnimationStep(double endTime, std::shared_ptr<const Timeline> line) {
    return {RoutineWait::NextFixedStep, 0.0, {}, std::move(line), endTime};
}
RoutineWaitAwaiter NextAnimationFrame(double endTime, std::shared_ptr<const Timeline> line) {
    return {RoutineWait::NextFrame, 0.0, {}, std::move(line), endTime};
}

}  // namespace platform
