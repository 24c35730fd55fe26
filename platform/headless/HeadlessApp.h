#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Application.h"
#include "platform/headless/HeadlessDriver.h"

namespace platform {

// An axis-aligned box in window pixels (y down).
struct PixelBox {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

struct HeadlessOptions {
    std::string assetFolder;  // empty: the build's asset folder
    std::string dataFolder;   // empty: a fresh temporary folder, removed afterwards
    bool keepDataFolder = false;
    bool development = false;
    double frameInterval = 1.0 / 60.0;  // virtual seconds per frame
    PixelSize drawable{1920, 1080};
    ViewMode viewMode = ViewMode::Expand;
    double fixedStep = Clock::DEFAULT_FIXED_STEP;
    bool drawing = true;  // off: the tree is never drawn (as `pellmara --headless` runs)
};

// The whole engine on the headless driver, driven by hand:
//
//   platform::HeadlessApp app;
//   app.App().Scenes().LoadSceneAsync("MainScene");
//   app.Advance(0.5);                 // frames at 1/60 s of virtual time
//   EXPECT_TRUE(app.Tap("PlayButton"));
//   app.Advance(2.3);
//   app.PressBack();
//
// Elements are found by name or path (FindElement). Pointer actions press at
// the element's centre on screen, so whatever lies on top there gets them, as
// a finger would; each action runs the frames it needs.
class HeadlessApp {
public:
    explicit HeadlessApp(HeadlessOptions options = {});
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    Application& App() { return *mApp; }
    HeadlessDriver& Driver() { return *mDriver; }
    Stage& GetStage() { return mApp->GetStage(); }
    const std::string& DataFolder() const { return mApp->DataFolder(); }

    // ---------------------------------------------------------------- time
    // Runs frames until `seconds` of virtual time have passed (at least one frame).
    void Advance(double seconds);
    void RunFrames(int count = 1);
    // Runs frames (at most `maxSeconds` of them) until `condition` holds;
    // returns whether it did.
    bool AdvanceUntil(const std::function<bool()>& condition, double maxSeconds);
    double Time() const { return mDriver->Now(); }

    // ------------------------------------------------------------- finding
    Element* Find(std::string_view nameOrPath) { return mApp->FindElement(nameOrPath); }
    // The pixel at the centre of an element as drawn now.
    PixelPoint ScreenPointOf(const Element& element) const;
    // The pixels an element's rectangle covers as drawn now (its turned corners' bounds).
    PixelBox PixelBoundsOf(const Element& element) const;

    // ------------------------------------------------------------- pointer
    // Press and release on the element's centre (one frame after each).
    // True when the element was the topmost pointer target there, so it got
    // the tap; false (and logged) when it is missing, hidden or covered.
    bool Tap(std::string_view nameOrPath);
    void TapAt(Game::Vector2 layoutPoint);
    // Press on the element's centre, like Tap's first half.
    bool Press(std::string_view nameOrPath);
    void PressAt(Game::Vector2 layoutPoint);
    // Moves the (pressed or not) pointer to a layout point, one frame.
    void MoveTo(Game::Vector2 layoutPoint);
    void Release();
    // Press on the element, move by `offset` layout units in `steps` moves, release.
    bool Drag(std::string_view nameOrPath, Game::Vector2 offset, int steps = 5);
    // Moves the pointer to the element's centre and turns the wheel there by
    // `steps` (> 0 moves content up); true when the element was the topmost
    // pointer target there.
    bool Wheel(std::string_view nameOrPath, float steps);

    // ----------------------------------------------------------------- keys
    void PressBack();
    void Type(std::string_view text);
    void PressKey(EditKey key);
    void PressGameKey(GameKey key);
    void Resize(PixelSize drawable);

private:
    void Push(InputEvent event);
    Element* Target(std::string_view nameOrPath, const char* action);

    HeadlessOptions mOptions;
    std::string mTemporaryFolder;
    HeadlessDriver* mDriver = nullptr;  // owned by mApp
    std::unique_ptr<Application> mApp;
    PixelPoint mPointer;
    std::uint64_t mFrameIndex = 0;
};

}  // namespace platform
