#pragma once

#include <functional>

namespace platform {

class Application;
class WebDriver;

// The frame loop of a page: the browser calls it once per display frame
// (requestAnimationFrame) and it runs the application's frame when one is due,
// as Application::Run would after its wait: at once while something moves,
// else when input arrives, work is posted or the next timed wait ends. An idle
// table costs one check a display frame. Nothing ever blocks the page.
class WebFrameLoop {
public:
    // Called once, when the application quits, with its exit code.
    using Ended = std::function<void(int exitCode)>;

    // Hands `app`'s frames to the browser and returns at once; both must live
    // for as long as the page does (or until `ended` ran).
    static void Start(Application& app, WebDriver& driver, Ended ended);

private:
    WebFrameLoop(Application& app, WebDriver& driver, Ended ended);
    static void OnDisplayFrame(void* self);
    void Tick();

    Application& mApp;
    WebDriver& mDriver;
    Ended mEnded;
    double mNextFrameAt = 0.0;
    bool mShownFirstFrame = false;
};

}  // namespace platform
