/*
 * Ties one driver to the engine's services and runs the frame loop over them. Run alternates
 * RunFrame with a sleep in the driver, whose length IdleWaitSeconds reads from the state the frame
 * left behind. Inside a frame, input comes first, then posted work, scenes and routines, and
 * drawing last, so the picture shows what they changed. UpdateView sets mView, which both input
 * mapping and drawing use, so the two agree on where things are. Quit and Fail only raise mQuit;
 * the frame under way still finishes.
 */
#include "platform/Application.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/core/MyLogger.h"
#include "platform/files/DataFolder.h"
#include "platform/widgets/TextInput.h"

namespace platform {

namespace {
std::string AssetFolderOf(const ApplicationOptions& options) {
    return options.assetFolder.empty() ? Resources::DefaultAssetRoot() : options.assetFolder;
}
}  // namespace

// Members are built in the header's declaration order: the driver comes first because the others
// take it, and later initializers must read mOptions, since the options parameter has been moved
// from.
Application::Application(std::unique_ptr<Driver> driver, ApplicationOptions options)
    : mDriver(std::move(driver)),
      mOptions(std::move(options)),
      mStartTime(mDriver->Now()),
      mStage(mOptions.fixedStep, mOptions.maxCatchUpSteps),
      mResources(*mDriver, AssetFolderOf(mOptions)),
      mMeasurer(mResources),
      mLayouts(mResources),
      mScenes(mStage, mLayouts),
      mDataFolder(DataFolder::Resolve(*mDriver, mOptions.dataFolder)),
      mPreferences(std::make_unique<PreferenceStore>(mDataFolder)),
      mDevice(DeviceFacts::Detect(*mDriver, mDataFolder, mOptions.development)),
      mAudio(*mDriver, mResources),
      mHaptics(*mDriver),
      mOutside(*mDriver),
      mPointer(mStage),
      mRenderer(*mDriver, mResources) {
    mStage.SetMeasurer(&mMeasurer);
    // Work posted from another thread ends the idle sleep at once; the loop never polls for it.
    mQueue.SetWaker([driver = mDriver.get()] { driver->Wake(); });
    mLayouts.SetFailureHandler([this](const std::string& error) { Fail("cannot build " + error); });
    mDriver->SetRealTimeGate([this] { return mHttp.InFlight() > 0; });
    // Gives the stage its canvas and the pointer its drag threshold before the first frame,
    // without waiting for a Resized event.
    UpdateView();
}

// The exit code doubles as the "already failed" mark: it is tested before it is set, so later
// failures reach the log but not standard error.
void Application::Fail(const std::string& message) {
    if (mExitCode == 0) {
        std::fprintf(stderr, "pellmara: %s\n", message.c_str());
    }
    Game::MyLogger::LogError(this, message);
    mExitCode = 1;
    mQuit = true;
}

Application::~Application() {
    // The tree goes before the services its components and routines use.
    mStage.Routines().StopAll();
    mStage.SceneRoot().DestroyChildren();
    mStage.PersistentRoot().DestroyChildren();
    // The gate captures this and reads mHttp, which is destroyed before mDriver because it is
    // declared later, so the driver must let go of it here.
    mDriver->SetRealTimeGate({});
}

double Application::Now() const {
    return mDriver->Now() - mStartTime;
}

void Application::RunFrame() {
    // Whatever the frame changes in the preferences reaches the file in one write.
    const PreferenceStore::WriteHold preferenceWrites(*mPreferences);
    mStage.BeginFrame(Now());
    // Cleared before HandleInput, which may set it again, so a back press lasts exactly one frame.
    mBackPressed = false;
    HandleInput();
    mQueue.Drain();
    mScenes.Update(mStage.GetClock().FrameCount());
    mStage.RunFixedSteps();
    mStage.RunFrameRoutines();
    // Runs after the routines, so focus they moved in this frame reaches the driver in the same
    // frame.
    SyncTextInput();
    mStage.Keys().SyncOwnFocus();
    // TakeChanged stands first so that it is called each frame, even when a redraw is already
    // wanted or drawing is off.
    if ((mStage.TakeChanged() || mRedrawWanted) && mOptions.drawing) {
        Render();
    }
}

int Application::Run() {
    while (!mQuit) {
        const double frameStart = Now();
        RunFrame();
        // Without this second check, a quit raised during the frame would first sit through the
        // idle sleep, which by default may last a day.
        if (mQuit) {
            break;
        }
        const double wait = IdleWaitSeconds();
        // The frame's own time counts towards the wait: with 16.7 ms wanted and 5 ms spent the
        // driver sleeps 11.7 ms, and after a 20 ms frame it does not sleep at all.
        const double spent = Now() - frameStart;
        mDriver->WaitForEvents(std::max(0.0, wait - spent));
    }
    return mExitCode;
}

double Application::IdleWaitSeconds() const {
    const RoutineScheduler& routines = const_cast<Stage&>(mStage).Routines();
    if (routines.WantsNextFrame() || mScenes.IsLoading() || !mQueue.IsEmpty() || mPointer.IsPressed() ||
        mRedrawWanted) {
        return mOptions.frameInterval;
    }
    double wait = mOptions.maxIdleWait;
    if (const auto wake = routines.NextTimedWake()) {
        // A timed wake is never awaited for less than one frame interval. At frame time 10.0, a
        // wake at 12.0 gives 2 seconds, while one at 10.005 or already past gives the interval.
        wait = std::min(wait, std::max(mOptions.frameInterval, *wake - mStage.GetClock().FrameTime()));
    }
    return wait;
}

QuietSpan Application::Quiet() const {
    // A request in flight matters here but not in IdleWaitSeconds: there its completion wakes the
    // driver through the queue, while here skipped frames could run past the answer.
    if (mOptions.drawing || mScenes.IsLoading() || !mQueue.IsEmpty() || mPointer.IsPressed() ||
        mHttp.InFlight() > 0) {
        return QuietSpan::Never(mStage.GetClock());
    }
    return mStage.Routines().Quiet();
}

void Application::HandleInput() {
    // PollEvents appends, so last frame's events must go first or they would be handled twice.
    mEvents.clear();
    mDriver->PollEvents(mEvents);
    if (!mEvents.empty()) {
        mStage.Routines().NoteInputThisFrame();
    }
    const double time = mStage.GetClock().Time();
    for (const InputEvent& event : mEvents) {
        // Mapped inside the loop because a Resized event earlier in the batch replaces mView for
        // the events after it.
        const Vector2 point = mView.ToLayout({event.x, event.y});
        switch (event.type) {
            case InputEventType::PointerDown:
                mPointer.PointerDown(point, time);
                break;
            case InputEventType::PointerMove:
                mPointer.PointerMove(point, time);
                break;
            case InputEventType::PointerUp:
                mPointer.PointerUp(point, time);
                break;
            case InputEventType::FocusLost:
            case InputEventType::PointerCancel:
                mPointer.Cancel(time);
                break;
            case InputEventType::Back:
                if (mPointer.IsDragging()) {
                    mPointer.Cancel(time);  // Escape during a drag takes the drag back, and only that
                    break;
                }
                // A screen that takes the back key itself (an advertisement) keeps it from the stack.
                if (!mStage.Keys().HandleBack()) {
                    mBackPressed = true;
                }
                break;
            case InputEventType::Quit:
                mQuit = true;
                break;
            case InputEventType::Resized:
                // Must be asked before UpdateView overwrites mView, the view it compares with.
                if (ViewChanges()) {
                    mPointer.Cancel(time);  // what is held was placed for the old size
                }
                UpdateView();
                break;
            case InputEventType::Exposed:
                mStage.MarkChanged();  // nothing moved, but the picture on screen is gone
                break;
            case InputEventType::Scroll:
                mPointer.Scroll(point, event.scrollY, time);
                break;
            case InputEventType::TextInput:
                if (TextInput* input = mStage.FocusedInput()) {
                    input->InsertText(event.text);
                }
                break;
            case InputEventType::EditKey:
                if (TextInput* input = mStage.FocusedInput()) {
                    input->HandleEditKey(event.key);
                }
                break;
            case InputEventType::GameKey:
                mStage.Keys().HandleKey(event.gameKey);
                break;
        }
    }
}

bool Application::ViewChanges() const {
    const ViewMapping next = ViewMapping::Compute(mDriver->GetDrawableSize(), mOptions.viewMode);
    return next.scale != mView.scale || next.canvas != mView.canvas;
}

void Application::UpdateView() {
    mView = ViewMapping::Compute(mDriver->GetDrawableSize(), mOptions.viewMode);
    mStage.SetCanvasSize(mView.canvas);
    // A press that wanders less than a finger's wobble (Android's touch slop,
    // 8 of its 160-per-inch points) is still a tap, on any screen's density.
    constexpr float TOUCH_SLOP_INCHES = 8.0f / 160.0f;
    // The slop goes from inches to pixels to layout units: at 320 dpi, 0.05 inch is 16 pixels,
    // which at a scale of 2 is 8 units.
    mPointer.SetDragThreshold(TOUCH_SLOP_INCHES * mDriver->GetDisplayDpi() / mView.scale);
}

void Application::SyncTextInput() {
    const bool wanted = mStage.FocusedInput() != nullptr;
    // Only a change reaches the driver, so focus passing from one input to another leaves text
    // input on.
    if (wanted != mTextInputOn) {
        mTextInputOn = wanted;
        if (wanted) {
            mDriver->StartTextInput();
        } else {
            mDriver->StopTextInput();
        }
    }
}

void Application::Render() {
    mRenderer.Render(mStage, mView, mOptions.clearColor);
    // A true answer makes RunFrame draw again although nothing changed, and keeps the wait at one
    // frame interval; the first false answer ends that.
    mRedrawWanted = mDriver->WantsRedraw();
    if (++mRenderedFrames == 1) {
        ReportFirstFrame();
    }
}

void Application::ReportFirstFrame() const {
    // bench/startup_bench reads the moment the first frame was shown from this descriptor.
    const char* fd = std::getenv("PELLMARA_FIRST_FRAME_FD");
    if (fd == nullptr || *fd == '\0') {
        return;
    }
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    const std::string line = std::to_string(now.count()) + "\n";
    if (::write(std::atoi(fd), line.data(), line.size()) < 0) {
        std::fprintf(stderr, "pellmara: cannot report the first frame on descriptor %s\n", fd);
    }
}

Element* Application::FindElement(std::string_view nameOrPath) {
    for (Element* root : {&mStage.PersistentRoot(), &mStage.SceneRoot()}) {
        // A slash selects the path lookup; a path that matches nothing is not tried again as a
        // plain name.
        if (nameOrPath.find('/') != std::string_view::npos) {
            if (Element* found = root->Find(nameOrPath)) {
                return found;
            }
        } else if (Element* found = root->FindDescendant(nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

bool Application::SaveScreenshot(const std::string& path) {
    // Calls Render directly, so it draws even with drawing off or nothing changed, and the picture
    // counts as a rendered frame.
    Render();
    return mDriver->SaveScreenshot(path);
}

}  // namespace platform
