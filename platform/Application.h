#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Driver.h"
#include "platform/device/Audio.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/Haptics.h"
#include "platform/device/Outside.h"
#include "platform/elements/Renderer.h"
#include "platform/elements/Stage.h"
#include "platform/elements/ViewMapping.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/Resources.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/layouts/LayoutLoader.h"
#include "platform/layouts/SceneManager.h"
#include "platform/net/HttpClient.h"
#include "platform/routines/MainThreadQueue.h"
#include "platform/text/DriverTextMeasurer.h"

namespace platform {

struct ApplicationOptions {
    std::string assetFolder;   // empty: Resources::DefaultAssetRoot()
    std::string dataFolder;    // empty: the driver's per-user folder (--data-dir overrides)
    bool development = false;  // --dev
    ViewMode viewMode = ViewMode::Expand;
    double fixedStep = Clock::DEFAULT_FIXED_STEP;
    int maxCatchUpSteps = Clock::DEFAULT_MAX_CATCH_UP_STEPS;
    Color clearColor = Color::FromBytes(0, 0, 0);
    // The frame pace while something moves, and the longest idle sleep. Idle
    // means asleep: events, due timers and work posted from another thread
    // (which wakes the driver) end the sleep, nothing else does.
    double frameInterval = 1.0 / 60.0;
    double maxIdleWait = 86400.0;
    // Off for a run nobody watches (headless play): the tree is never drawn,
    // everything else (input, timing, layout, hit-testing) runs as usual.
    bool drawing = true;
};

// The engine put together: it owns the driver and every service, and runs the
// frame loop. One frame:
//   1. the clock starts the frame;
//   2. input: pointer and wheel events go to elements, typed text to the focused input,
//      the keys of play to the keyboard focus (Stage::Keys), the back key to the
//      screen on top when it takes it and otherwise sets BackPressedThisFrame(),
//      quit ends Run;
//   3. work posted to the main-thread queue runs;
//   4. scene loads asked for before this frame are built;
//   5. due fixed steps run (routines waiting for a fixed step);
//   6. routines waiting for the frame, for time or for a condition run;
//   7. if anything visible changed (or the window lost its picture, or the
//      driver asked to draw the last frame once more), the stage is drawn.
// Run() repeats frames until quit; when nothing moves and nothing is due it
// lets the driver sleep until an event, the next timed wait, or maxIdleWait.
class Application {
public:
    Application(std::unique_ptr<Driver> driver, ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void RunFrame();
    // Runs frames until Quit() or the driver's quit event; returns ExitCode().
    int Run();
    void Quit() { mQuit = true; }
    bool QuitRequested() const { return mQuit; }
    // Ends the program with an error the player must see: `message` goes to
    // standard error (the first one only) and the exit code becomes 1. A
    // packaged layout, or an image it needs, that cannot be built is such an
    // error: the game cannot be played without it.
    void Fail(const std::string& message);
    bool Failed() const { return mExitCode != 0; }
    int ExitCode() const { return mExitCode; }

    // The back key (Escape / device back) went down during this frame.
    bool BackPressedThisFrame() const { return mBackPressed; }

    // Whether the first frame has been drawn (always, in a run that draws
    // nothing): what the first picture need not wait for (the sound clips)
    // waits for this.
    bool FirstFrameShown() const { return mRenderedFrames > 0 || !mOptions.drawing; }

    // Thread-safe: runs `work` on the main thread during the next frame.
    void Post(std::function<void()> work) { mQueue.Post(std::move(work)); }
    // The queue Post fills, for the services that deliver through it.
    MainThreadQueue& Queue() { return mQueue; }

    Driver& GetDriver() { return *mDriver; }
    Stage& GetStage() { return mStage; }
    Clock& GetClock() { return mStage.GetClock(); }
    Element& SceneRoot() { return mStage.SceneRoot(); }
    Element& PersistentRoot() { return mStage.PersistentRoot(); }
    Resources& GetResources() { return mResources; }
    LayoutLoader& Layouts() { return mLayouts; }
    SceneManager& Scenes() { return mScenes; }
    PreferenceStore& Preferences() { return *mPreferences; }
    DeviceFacts& Device() { return mDevice; }
    Audio& GetAudio() { return mAudio; }
    Haptics& GetHaptics() { return mHaptics; }
    Outside& GetOutside() { return mOutside; }
    // Completions of its requests run in step 3 of a frame.
    HttpClient& Http() { return mHttp; }
    PointerDispatcher& Pointer() { return mPointer; }
    const std::string& DataFolder() const { return mDataFolder; }
    const ViewMapping& View() const { return mView; }
    std::uint64_t RenderedFrames() const { return mRenderedFrames; }

    // An element by path from either root ("MainScene/Menu/Play"), or else the
    // first element with that name, persistent root first; hidden ones count.
    Element* FindElement(std::string_view nameOrPath);

    // How long Run() lets the driver sleep after the frame just run: one frame
    // interval while something moves or the driver wants a redraw, else until
    // the next timed wait (at most maxIdleWait).
    double IdleWaitSeconds() const;
    // For a run that draws nothing (drawing off) and gets no input: the frames
    // and fixed steps to come that would only sample animations, which later
    // ones sample again (RoutineScheduler::Quiet), with nothing posted,
    // loading, pressed or in flight; a virtual clock may leave them out
    // (platform/headless/HeadlessFramePacer.h). None while drawing.
    QuietSpan Quiet() const;
    // The game time a frame started now would have.
    double Now() const;

    // Draws the stage now and saves it as a PNG.
    bool SaveScreenshot(const std::string& path);

private:
    void ReportFirstFrame() const;
    void HandleInput();
    void UpdateView();
    // Whether the drawable's size now gives another view than the one in use.
    bool ViewChanges() const;
    void SyncTextInput();
    void Render();

    std::unique_ptr<Driver> mDriver;
    ApplicationOptions mOptions;
    double mStartTime = 0.0;
    Stage mStage;
    Resources mResources;
    DriverTextMeasurer mMeasurer;
    LayoutLoader mLayouts;
    SceneManager mScenes;
    std::string mDataFolder;
    std::unique_ptr<PreferenceStore> mPreferences;
    DeviceFacts mDevice;
    Audio mAudio;
    Haptics mHaptics;
    Outside mOutside;
    PointerDispatcher mPointer;
    Renderer mRenderer;
    MainThreadQueue mQueue;
    HttpClient mHttp{mQueue};  // after the queue it posts to, so it stops first
    ViewMapping mView;
    std::vector<InputEvent> mEvents;
    bool mBackPressed = false;
    bool mQuit = false;
    int mExitCode = 0;
    bool mTextInputOn = false;
    std::uint64_t mRenderedFrames = 0;
    bool mRedrawWanted = false;  // the driver's answer after the last drawn frame
};

}  // namespace platform
