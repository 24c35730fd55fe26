#include "platform/web/WebFrameLoop.h"

#include <emscripten.h>

#include "common/core/ActionExtension.h"
#include "platform/Application.h"
#include "platform/web/WebDriver.h"
#include "platform/web/WebPage.h"

namespace platform {

namespace {

// Half a display frame at 60 Hz: a frame due before the next display frame
// would come runs in this one, so a moving scene gets every display frame.
constexpr double EARLY_SECONDS = 0.008;

}  // namespace

void WebFrameLoop::Start(Application& app, WebDriver& driver, Ended ended) {
    // Lives with the page; the browser holds the only way to it.
    auto* loop = new WebFrameLoop(app, driver, std::move(ended));
    // 0 frames a second: the browser's own display frame; false: return now
    // instead of unwinding the caller.
    emscripten_set_main_loop_arg(&WebFrameLoop::OnDisplayFrame, loop, 0, false);
}

WebFrameLoop::WebFrameLoop(Application& app, WebDriver& driver, Ended ended)
    : mApp(app), mDriver(driver), mEnded(std::move(ended)) {}

void WebFrameLoop::OnDisplayFrame(void* self) {
    static_cast<WebFrameLoop*>(self)->Tick();
}

void WebFrameLoop::Tick() {
    const double now = mDriver.Now();
    if (now + EARLY_SECONDS < mNextFrameAt && !mDriver.EventsWaiting()) {
        mDriver.WaitForEvents(0.0);  // only what is due while idle
        return;
    }
    mApp.RunFrame();
    if (!mShownFirstFrame && mApp.RenderedFrames() > 0) {
        mShownFirstFrame = true;
        WebPage::ReportFirstFrame();
    }
    if (mApp.QuitRequested()) {
        emscripten_cancel_main_loop();
        Game::ActionExtension::Run(mEnded, mApp.ExitCode());
        return;
    }
    // As Application::Run: the wait after this frame counts from its start.
    mNextFrameAt = now + mApp.IdleWaitSeconds();
    mDriver.WaitForEvents(0.0);
}

}  // namespace platform
