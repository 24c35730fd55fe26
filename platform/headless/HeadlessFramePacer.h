#pragma once

#include <cstdint>
#include <limits>

namespace platform {

class Application;
class HeadlessDriver;
struct QuietSpan;

// Runs a headless program's frames on its virtual clock as fast as the machine
// allows. The clock moves one frame interval at a time, as it always has, but
// a frame in which the app would only sample animations (Application::Quiet)
// is left out: the clock passes through it without running it. Every frame
// that runs comes at the very time it would have come with all of them run,
// and its fixed steps are the same; the last step passed over runs first in
// it, so an animation catches up before anything else happens. The game then
// decides and records the same. For runs without input and without drawing.
class HeadlessFramePacer {
public:
    HeadlessFramePacer(Application& app, HeadlessDriver& driver, double frameInterval);

    // Moves the clock to the next frame that must run and runs it: at the
    // latest the first frame at or after `deadline` (game time), and never
    // more than LONGEST_LEAP later than the last.
    void RunNextFrame(double deadline = std::numeric_limits<double>::infinity());

    std::uint64_t FramesRun() const { return mFramesRun; }
    std::uint64_t FramesLeftOut() const { return mFramesLeftOut; }

    // A program with nothing to wait for still runs a frame now and then.
    static constexpr double LONGEST_LEAP = 60.0;

private:
    // Whether the frame at the driver's time now would only sample.
    bool LeavesOut(const QuietSpan& quiet) const;

    Application& mApp;
    HeadlessDriver& mDriver;
    double mFrameInterval;
    std::uint64_t mFramesRun = 0;
    std::uint64_t mFramesLeftOut = 0;
};

}  // namespace platform
