#include "platform/headless/HeadlessFramePacer.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/headless/HeadlessDriver.h"

namespace platform {

namespace {
// Frames this far (in seconds, in steps) before the quiet span's ends are left
// out at a glance; far beyond any rounding of the time or of the steps.
constexpr double TIME_MARGIN = 1e-6;
constexpr double STEP_MARGIN = 1e-6;
}  // namespace

HeadlessFramePacer::HeadlessFramePacer(Application& app, HeadlessDriver& driver, double frameInterval)
    : mApp(app), mDriver(driver), mFrameInterval(frameInterval) {}

bool HeadlessFramePacer::LeavesOut(const QuietSpan& quiet) const {
    const double time = mApp.Now();
    return time < quiet.beforeTime && mApp.GetClock().StepReachedAt(time) < quiet.beforeStep;
}

void HeadlessFramePacer::RunNextFrame(double deadline) {
    Clock& clock = mApp.GetClock();
    QuietSpan quiet = mApp.Quiet();
    quiet.LimitFrames(std::min(deadline, clock.FrameTime() + LONGEST_LEAP));
    // The driver's time runs ahead of the game's by the start; a frame well
    // before the span's ends is left out without asking the clock.
    const double stepsEnd = (static_cast<double>(quiet.beforeStep) - STEP_MARGIN) * clock.FixedStep();
    const double surelyQuietBefore =
        std::min(quiet.beforeTime, stepsEnd) + (mDriver.Now() - mApp.Now()) - TIME_MARGIN;
    // The clock moves one interval at a time, as when every frame runs, so
    // each frame comes at the very same time.
    double time = mDriver.Now() + mFrameInterval;
    double lastLeftOut = -1.0;
    while (true) {
        if (time >= surelyQuietBefore) {
            mDriver.SetTime(time);
            if (!LeavesOut(quiet)) {
                break;
            }
        }
        lastLeftOut = time;
        ++mFramesLeftOut;
        time += mFrameInterval;
    }
    if (lastLeftOut >= 0.0) {
        // The steps of the frames left out would only have sampled. When a
        // sequence of moves may have passed from one move to the next in
        // them, the last of those steps runs first, so every move stands
        // where it stood then before anything else happens.
        mDriver.SetTime(lastLeftOut);
        const std::uint64_t lastStepPassed = clock.StepReachedAt(mApp.Now());
        clock.PassOverStepsBefore(quiet.catchUp ? lastStepPassed : lastStepPassed + 1);
    }
    mDriver.SetTime(time);
    mApp.RunFrame();
    ++mFramesRun;
}

}  // namespace platform
