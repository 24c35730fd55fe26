#pragma once

// Routines: timed sequences written as C++20 coroutines.
//
//   platform::Routine Blink(platform::ElementRef lamp) {
//       for (int i = 0; i < 3; ++i) {
//           co_await platform::WaitSeconds(0.5);
//           if (Element* e = lamp.Get()) e->SetActive(!e->IsActiveSelf());
//       }
//   }
//   host.StartRoutine(Blink(lamp.Ref()));
//
// A Routine does nothing until it is started on a host (Element::StartRoutine,
// Stage::StartDetached) or awaited by another routine (`co_await Child(...)`),
// which then resumes when the child finishes. A started routine runs at once up
// to its first wait, and later inside the frame loop. It stops - its frame is
// destroyed and it is never resumed again - when it finishes, when it is
// stopped, or when its host element is destroyed or hidden (inactive in the
// hierarchy); showing the host again does not bring it back.
//
// LIFETIME RULE: a coroutine's parameters are copied into its frame, but
// references and pointers are copied as they are. A routine may outlive
// whatever its caller had on the stack, and even the element that started it
// (a detached routine outlives every scene). So take parameters BY VALUE, never
// capture by reference (a lambda coroutine's captures are not kept alive: use a
// plain function or pass the values as parameters), and hold elements through
// ElementRef, checking Get() after every wait.
//
// COMPILER RULE (g++ 12): never put a temporary with a destructor inside a
// co_await expression - no lambda, std::function, ElementRef or string built
// in the argument list of the routine being awaited. g++ 12 can destroy such
// temporaries twice (AddressSanitizer shows a use after free at the end of the
// routine). Build the child routine as a named local first:
//     std::function<void(float)> onTick = [ref](float t) { ... };
//     platform::Routine timer = helper.Timer(0.1f, onTick);
//     co_await timer;
//
// An exception that escapes a routine is logged and ends that routine as if it
// had finished; it never reaches the frame loop.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class RoutineScheduler;
class Timeline;

enum class RoutineWait : std::uint8_t { None, NextFrame, NextFixedStep, Seconds, Until, NextInput };

// What a started routine (with every routine it awaits) is waiting for. One per
// started routine, owned by the scheduler.
struct RoutineRun {
    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> resumePoint;  // the innermost suspended coroutine
    RoutineWait wait = RoutineWait::None;
    std::uint64_t afterCount = 0;  // frame / fixed-step count when it began to wait
    double untilTime = 0.0;        // Seconds: the time to wait for (on the time line when one is set)
    std::function<bool()> until;   // Until: checked once per frame
    std::shared_ptr<const Timeline> timeline;  // the wait is counted on it; none: on the clock
    // NextFrame / NextFixedStep of an animation: until this time (on the line) the routine only
    // samples the time, so a run that draws nothing may leave its frames and steps out.
    std::optional<double> samplesUntil;
    // A SamplingScope: until this time (on its line) the animation waits of the run sample only,
    // the ends and starts of its moves included.
    std::optional<double> scopeUntil;
    std::shared_ptr<const Timeline> scopeLine;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        // A routine's frame comes from the frames its thread freed last (a
        // game starts and ends thousands of routines, most of a few sizes).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        RoutineRun* run = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;
    };

    // `co_await child`: runs the child inside the awaiting routine.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // False for a default or moved-from routine.
    bool IsValid() const { return static_cast<bool>(mHandle); }
    bool IsDone() const { return !mHandle || mHandle.done(); }

    // The child stays owned by this Routine object, which lives in the awaiting
    // coroutine's frame for the duration of the await.
    ChildAwaiter operator co_await() & noexcept { return {mHandle}; }
    ChildAwaiter operator co_await() && noexcept { return {mHandle}; }

private:
    explicit Routine(Handle handle) : mHandle(handle) {}
    friend class RoutineScheduler;

    Handle mHandle;
};

// ----------------------------------------------------------------- waits
// Usable only inside a Routine coroutine.

struct RoutineWaitAwaiter {
    RoutineWait kind = RoutineWait::NextFrame;
    double seconds = 0.0;
    std::function<bool()> until;
    std::shared_ptr<const Timeline> timeline;
    std::optional<double> samplesUntil;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the next frame, after its input and fixed steps.
RoutineWaitAwaiter NextFrame();
// Resumes at the first later frame that handled input (a pointer, key or window
// event). Unlike NextFrame it keeps no frame coming: an idle program sleeps.
RoutineWaitAwaiter NextInputFrame();
// Resumes at the next fixed simulation step.
RoutineWaitAwaiter NextFixedStep();
// Resumes at the first frame whose game time is at least `seconds` later than
// now (so never in the frame that asked, even for 0).
RoutineWaitAwaiter WaitSeconds(double seconds);
// Resumes at the first later frame at which `condition` returns true; checked
// once per frame.
RoutineWaitAwaiter WaitUntil(std::function<bool()> condition);

// The same waits counted on a time line (see Timeline): not due while it is
// paused, and `seconds` are the line's. A null line is the clock.
RoutineWaitAwaiter NextFrame(std::shared_ptr<const Timeline> line);
RoutineWaitAwaiter NextFixedStep(std::shared_ptr<const Timeline> line);
RoutineWaitAwaiter WaitSeconds(double seconds, std::shared_ptr<const Timeline> line);

// The waits of an animation that, until `endTime` (on `line`; a null line is
// the clock), does nothing but set what the time gives it (a pose from the
// elapsed fraction), so that whatever it set last is all that counts. They
// resume as NextFixedStep and NextFrame do; a run that draws nothing may leave
// out the frames and steps before `endTime` in which nothing else is due
// (Application::Quiet), and then the animation sees only the later ones.
RoutineWaitAwaiter NextAnimationStep(double endTime, std::shared_ptr<const Timeline> line = nullptr);
RoutineWaitAwaiter NextAnimationFrame(double endTime, std::shared_ptr<const Timeline> line = nullptr);

// A sequence of moves that samples only (a hand laid out one card after the
// other), from its start to its scope's end:
//
//   platform::SamplingScopeAwaiter samples = platform::SampleOnlyUntil(lastStart, line);
//   platform::SamplingScope scope = co_await samples;
//
// Until `endTime` (on `line`; a null line is the clock), the routine with what
// it awaits does nothing but move elements that nothing else writes meanwhile
// (each move reads where its element stands as it starts) through animation
// waits. Then the end of one move and the start of the next are samples too:
// a run that draws nothing may leave them out and let the routine catch up in
// one step, before anything else is due. The scope ends with `scope` or at
// `endTime`, whichever comes first; it never suspends.
class SamplingScope {
public:
    SamplingScope() = default;
    explicit SamplingScope(RoutineRun* run) : mRun(run) {}
    SamplingScope(SamplingScope&& other) noexcept : mRun(other.mRun) { other.mRun = nullptr; }
    SamplingScope& operator=(SamplingScope&&) = delete;
    SamplingScope(const SamplingScope&) = delete;
    SamplingScope& operator=(const SamplingScope&) = delete;
    ~SamplingScope();

private:
    RoutineRun* mRun = nullptr;  // the scheduler's, alive while the routine's frame is
};

struct SamplingScopeAwaiter {
    double endTime = 0.0;
    std::shared_ptr<const Timeline> line;
    RoutineRun* run = nullptr;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle routine) noexcept;  // never suspends
    SamplingScope await_resume() const noexcept { return SamplingScope(run); }
};

SamplingScopeAwaiter SampleOnlyUntil(double endTime, std::shared_ptr<const Timeline> line = nullptr);

}  // namespace platform
