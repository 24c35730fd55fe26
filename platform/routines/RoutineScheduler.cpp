/*
 * Keeps the started routines and resumes each when its wait is over. Start runs a routine to its
 * first wait; after that RunFixedStep and RunFrame walk the entries, stopping those whose host is
 * gone and resuming those that are due. Routines may start or stop others as they run, so a
 * stopped entry is first marked, and Compact removes it once the outermost pass has ended.
 * WantsNextFrame, NextTimedWake and Quiet read the same wait records to tell the caller which
 * frames are needed.
 */
#include "platform/routines/RoutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/elements/Element.h"
#include "platform/routines/Clock.h"
#include "platform/routines/Timeline.h"

namespace platform {

namespace {
// Absorbs rounding when a frame lands exactly on a wait's end.
constexpr double TIME_TOLERANCE = 1e-9;
}  // namespace

QuietSpan QuietSpan::Always() {
    // The highest possible limits, so that each later LimitFrames or LimitSteps can only lower
    // them.
    return {std::numeric_limits<double>::infinity(), std::numeric_limits<std::uint64_t>::max()};
}

QuietSpan QuietSpan::Never(const Clock& clock) {
    return {clock.FrameTime(), clock.FixedStepCount() + 1};
}

void QuietSpan::LimitFrames(double time) {
    // Far above the rounding of a wait's end (and its 1e-9 s tolerance).
    constexpr double MARGIN = 1e-6;
    beforeTime = std::min(beforeTime, time - MARGIN);
}

void QuietSpan::LimitSteps(const Clock& clock, double time) {
    // Step k has the time k x step: the first step at or after `time` is not
    // numbered below this, whatever the rounding of either.
    constexpr double MARGIN_IN_STEPS = 1e-6;
    // Time 0.1 with a step of 0.02 gives 5 even if the quotient comes out slightly above 5, so
    // steps up to 4 may be left out.
    const double step = std::ceil(time / clock.FixedStep() - MARGIN_IN_STEPS);
    // A negative double must not reach the cast, whose result would be undefined.
    beforeStep = std::min(beforeStep, static_cast<std::uint64_t>(std::max(0.0, step)));
}

RoutineScheduler::RoutineScheduler(const Clock& clock, const Stage* stage) : mClock(clock), mStage(stage) {}

RoutineScheduler::~RoutineScheduler() {
    // The frames go while the members are still alive, as locals destroyed with them may call back
    // into this scheduler.
    StopAll();
}

RoutineId RoutineScheduler::Start(Routine routine, Element* host) {
    if (routine.IsDone()) {
        return 0;
    }
    // Allocated on its own so that its address stays fixed: the promise points at entry->run, and
    // a routine that starts another may make mEntries reallocate.
    auto entry = std::make_unique<Entry>();
    entry->id = mNextId++;
    entry->routine = std::move(routine);
    entry->run.scheduler = this;
    entry->run.resumePoint = entry->routine.mHandle;
    entry->routine.mHandle.promise().run = &entry->run;
    if (host != nullptr) {
        entry->host = host->Ref();
        entry->hosted = true;
    }
    Entry& started = *entry;
    mEntries.push_back(std::move(entry));
    const RoutineId id = started.id;
    ++mPassDepth;
    Resume(started);
    --mPassDepth;
    // Read before Compact, which may free the entry.
    const bool stillRunning = !started.stopped;
    Compact();
    return stillRunning ? id : 0;
}

// The stopping loops count as a pass: a routine's frame that goes may write to
// elements and so stop further routines, which are then only marked here and
// taken out once the outermost loop is done.
void RoutineScheduler::Stop(RoutineId id) {
    ++mPassDepth;
    // By index, since a frame being destroyed may start a routine and append to mEntries, which
    // would invalidate iterators.
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i]->id == id) {
            StopEntry(*mEntries[i]);
        }
    }
    --mPassDepth;
    Compact();
}

void RoutineScheduler::StopHostedBy(const Element& host) {
    ++mPassDepth;
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        Entry& entry = *mEntries[i];
        if (entry.hosted && entry.host.Is(&host)) {
            StopEntry(entry);
        }
    }
    --mPassDepth;
    Compact();
}

void RoutineScheduler::StopOrphaned() {
    ++mPassDepth;
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        Entry& entry = *mEntries[i];
        if (!entry.stopped && HostIsGone(entry)) {
            StopEntry(entry);
        }
    }
    --mPassDepth;
    Compact();
}

void RoutineScheduler::StopAll() {
    ++mPassDepth;
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        StopEntry(*mEntries[i]);
    }
    --mPassDepth;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return id != 0 && std::any_of(mEntries.begin(), mEntries.end(),
                                  [id](const auto& entry) { return entry->id == id && !entry->stopped; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(mEntries.begin(), mEntries.end(), [](const auto& entry) { return !entry->stopped; }));
}

void RoutineScheduler::RunFixedStep() {
    RunPass(true);
}

void RoutineScheduler::RunFrame() {
    RunPass(false);
}

void RoutineScheduler::NoteInputThisFrame() {
    // IsDue compares this for equality, so input noted in frame 7 counts in frame 7 only; it has
    // to be noted before that frame's RunFrame.
    mInputFrame = mClock.FrameCount();
}

bool RoutineScheduler::WantsNextFrame() const {
    return std::any_of(mEntries.begin(), mEntries.end(), [](const auto& entry) {
        return !entry->stopped && !IsOnPausedLine(entry->run) && entry->run.wait != RoutineWait::Seconds &&
               entry->run.wait != RoutineWait::NextInput;
    });
}

std::optional<double> RoutineScheduler::NextTimedWake() const {
    std::optional<double> earliest;
    for (const auto& entry : mEntries) {
        const RoutineRun& run = entry->run;
        if (entry->stopped || run.wait != RoutineWait::Seconds || IsOnPausedLine(run)) {
            continue;
        }
        // Waits on a time line are turned into clock time so that they can be compared with the
        // others.
        const double wake = run.timeline ? run.timeline->ClockTimeAt(run.untilTime) : run.untilTime;
        earliest = earliest ? std::min(*earliest, wake) : wake;
    }
    return earliest;
}

QuietSpan RoutineScheduler::Quiet() const {
    QuietSpan quiet = QuietSpan::Always();
    for (const auto& entry : mEntries) {
        const RoutineRun& run = entry->run;
        if (entry->stopped || IsOnPausedLine(run)) {
            continue;
        }
        if (HostIsGone(*entry)) {
            return QuietSpan::Never(mClock);
        }
        const auto onClock = [&run](double time) {
            return run.timeline ? run.timeline->ClockTimeAt(time) : time;
        };
        switch (run.wait) {
            case RoutineWait::Seconds:
                quiet.LimitFrames(onClock(run.untilTime));
                break;
            case RoutineWait::NextFrame:
                if (!run.samplesUntil) {
                    return QuietSpan::Never(mClock);
                }
                quiet.LimitFrames(onClock(*run.samplesUntil));
                break;
            case RoutineWait::NextFixedStep:
                if (!run.samplesUntil) {
                    return QuietSpan::Never(mClock);
                }
                // Inside a scope the later end counts: a move ending at 1.0 in a scope ending at
                // 1.6 lets the steps before 1.6 be left out, and catchUp is set because further
                // moves may start in between.
                quiet.LimitSteps(mClock, std::max(onClock(*run.samplesUntil), ScopeEnd(run)));
                quiet.catchUp = quiet.catchUp || ScopeEnd(run) > onClock(*run.samplesUntil);
                break;
            case RoutineWait::Until:
                return QuietSpan::Never(mClock);
            // Time alone never ends these waits, so they set no limit.
            case RoutineWait::NextInput:
            case RoutineWait::None:
                break;
        }
    }
    return quiet;
}

double RoutineScheduler::ScopeEnd(const RoutineRun& run) {
    if (!run.scopeUntil) {
        // Loses the max and the comparison in Quiet, so a run without a scope is limited by its
        // wait alone.
        return -std::numeric_limits<double>::infinity();
    }
    return run.scopeLine ? run.scopeLine->ClockTimeAt(*run.scopeUntil) : *run.scopeUntil;
}

bool RoutineScheduler::IsOnPausedLine(const RoutineRun& run) {
    return run.timeline && run.timeline->IsPaused();
}

bool RoutineScheduler::HostIsGone(const Entry& entry) const {
    // The flag tells a routine started without a host from one whose host was destroyed; the
    // former is never orphaned.
    if (!entry.hosted) {
        return false;
    }
    const Element* host = entry.host.Get();
    return host == nullptr || !host->IsActiveInHierarchy() ||
           (mStage != nullptr && host->GetStage() != mStage);
}

bool RoutineScheduler::IsDue(const Entry& entry, bool fixedPass) const {
    const RoutineRun& run = entry.run;
    if (IsOnPausedLine(run)) {
        return false;
    }
    switch (run.wait) {
        case RoutineWait::NextFixedStep:
            return fixedPass && mClock.FixedStepCount() > run.afterCount;
        case RoutineWait::NextFrame:
            return !fixedPass && mClock.FrameCount() > run.afterCount;
        case RoutineWait::Seconds:
            return !fixedPass && mClock.FrameCount() > run.afterCount &&
                   (run.timeline ? run.timeline->Time() : mClock.Time()) + TIME_TOLERANCE >= run.untilTime;
        case RoutineWait::Until:
            // The condition comes last, so it is called only in a frame pass after the wait began;
            // an empty function counts as true.
            return !fixedPass && mClock.FrameCount() > run.afterCount && (!run.until || run.until());
        case RoutineWait::NextInput:
            return !fixedPass && mClock.FrameCount() > run.afterCount && mInputFrame == mClock.FrameCount();
        case RoutineWait::None:
            return false;
    }
    return false;
}

void RoutineScheduler::Resume(Entry& entry) {
    entry.running = true;
    // Cleared before resuming, because the coroutine records its next wait here before resume
    // returns. The scope fields stay, since a scope spans several waits.
    entry.run.wait = RoutineWait::None;
    entry.run.until = nullptr;
    entry.run.timeline = nullptr;
    entry.run.samplesUntil.reset();
    entry.run.resumePoint.resume();
    entry.running = false;
    // Also carries out a stop requested while the routine was running, now that it is suspended.
    if (entry.routine.IsDone() || entry.stopped) {
        StopEntry(entry);
    }
}

void RoutineScheduler::StopEntry(Entry& entry) {
    entry.stopped = true;
    // A running routine is only marked; Resume calls this again once it suspends. A repeated stop
    // finds the routine already moved out and does nothing more.
    if (!entry.running && entry.routine.IsValid()) {
        entry.run.until = nullptr;
        entry.run.timeline = nullptr;
        // Marked stopped before its frame (and any awaited child) goes: what
        // the frame's locals do as they go never sees it as live.
        Routine doomed = std::move(entry.routine);
    }
}

void RoutineScheduler::RunPass(bool fixedPass) {
    ++mPassDepth;
    // Entries started during the pass are appended and looked at too; they
    // have just waited, so they are not due again in the same pass.
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        Entry& entry = *mEntries[i];
        if (entry.stopped || entry.running) {
            continue;
        }
        // Checked before IsDue, so a routine whose host has gone is stopped here even if its wait
        // is over.
        if (HostIsGone(entry)) {
            StopEntry(entry);
            continue;
        }
        if (IsDue(entry, fixedPass)) {
            Resume(entry);
        }
    }
    --mPassDepth;
    Compact();
}

void RoutineScheduler::Compact() {
    // Outer loops still hold indices and references into mEntries, so erasing waits until the last
    // of them ends.
    if (mPassDepth > 0) {
        return;
    }
    std::erase_if(mEntries, [](const auto& entry) { return entry->stopped && !entry->running; });
}

}  // namespace platform
