/*
 * Runs the application with a simulated user and clock. The constructor builds the driver, keeps a
 * plain pointer to it and hands ownership to the Application. Each action becomes events pushed to
 * the driver, followed by a frame in which the application can take them, and this class moves
 * time forward only in RunFrames. Actions on a named element first resolve it through Target, then
 * work on layout points converted to pixels. mPointer carries the last pixel from press to move to
 * release.
 */
#include "platform/headless/HeadlessApp.h"

#include <algorithm>
#include <cmath>

#include "common/core/MyLogger.h"
#include "platform/files/FileUtil.h"

namespace platform {

namespace {
InputEvent Event(InputEventType type, PixelPoint at = {}) {
    InputEvent event;
    event.type = type;
    event.x = at.x;
    event.y = at.y;
    return event;
}
}  // namespace

HeadlessApp::HeadlessApp(HeadlessOptions options) : mOptions(std::move(options)) {
    std::string dataFolder = mOptions.dataFolder;
    if (dataFolder.empty()) {
        // The member is filled only for a folder made here, which is how the destructor knows not
        // to remove one the caller supplied.
        mTemporaryFolder = FileUtil::MakeTemporaryFolder("pellmara-test-");
        dataFolder = mTemporaryFolder;
    }
    auto driver = std::make_unique<HeadlessDriver>(mOptions.drawable);
    driver->SetUserDataFolder(dataFolder);
    // Taken before the driver is moved into the Application below, after which the local pointer
    // is empty.
    mDriver = driver.get();

    ApplicationOptions appOptions;
    appOptions.assetFolder = mOptions.assetFolder;
    appOptions.dataFolder = dataFolder;
    appOptions.development = mOptions.development;
    appOptions.viewMode = mOptions.viewMode;
    appOptions.fixedStep = mOptions.fixedStep;
    appOptions.drawing = mOptions.drawing;
    appOptions.frameInterval = mOptions.frameInterval;
    mApp = std::make_unique<Application>(std::move(driver), std::move(appOptions));
}

HeadlessApp::~HeadlessApp() {
    // The application goes first, so that whatever it does while closing still finds its data
    // folder.
    mApp.reset();
    if (!mTemporaryFolder.empty() && !mOptions.keepDataFolder) {
        FileUtil::RemoveTree(mTemporaryFolder);
    }
}

void HeadlessApp::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        // Time from the frame index, so long runs do not drift.
        ++mFrameIndex;
        // The index is raised first, so the first frame runs at one interval and not at 0: at 1/60
        // s, frame 90 runs at 1.5 s.
        mDriver->SetTime(static_cast<double>(mFrameIndex) * mOptions.frameInterval);
        mApp->RunFrame();
    }
}

// Testing after the frame gives one frame even for zero seconds. The 1e-9 keeps rounding from
// adding another: from time 0 at 1/60 s, Advance(0.5) stops after frame 30 even if the sum falls a
// hair short of 0.5.
void HeadlessApp::Advance(double seconds) {
    const double end = Time() + seconds;
    do {
        RunFrames(1);
    } while (Time() + 1e-9 < end);
}

// The condition is tested before the time limit, so no frame runs when it already holds, and it is
// still tested after the last frame allowed.
bool HeadlessApp::AdvanceUntil(const std::function<bool()>& condition, double maxSeconds) {
    const double end = Time() + maxSeconds;
    while (!condition()) {
        if (Time() + 1e-9 >= end) {
            return false;
        }
        RunFrames(1);
    }
    return true;
}

PixelPoint HeadlessApp::ScreenPointOf(const Element& element) const {
    return mApp->View().ToPixels(element.WorldPosition());
}

PixelBox HeadlessApp::PixelBoundsOf(const Element& element) const {
    const Transform2D world = element.WorldTransform();
    const Game::Vector2 half = element.Size() * 0.5f;
    // Starts inside out, so the first corner sets all four sides. The corners are laid around the
    // element's centre and then transformed: at one pixel per unit, a 100 by 50 element turned a
    // quarter gives a box 50 wide and 100 high.
    PixelBox box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Game::Vector2 corner :
         {Game::Vector2{-half.x, -half.y}, {half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}}) {
        const PixelPoint pixel = mApp->View().ToPixels(world.Apply(corner));
        box.left = std::min(box.left, pixel.x);
        box.right = std::max(box.right, pixel.x);
        box.top = std::min(box.top, pixel.y);
        box.bottom = std::max(box.bottom, pixel.y);
    }
    return box;
}

// Missing and hidden elements both give null, and only the log tells them apart. Callers then
// return false without pushing an event or running a frame.
Element* HeadlessApp::Target(std::string_view nameOrPath, const char* action) {
    Element* element = Find(nameOrPath);
    if (element == nullptr || !element->IsActiveInHierarchy()) {
        Game::MyLogger::LogWarning(this, [&] {
            return std::string(action) + ": " + std::string(nameOrPath) +
                   (element ? " is hidden" : " not found");
        });
        return nullptr;
    }
    return element;
}

void HeadlessApp::Push(InputEvent event) {
    mDriver->PushEvent(std::move(event));
}

bool HeadlessApp::Press(std::string_view nameOrPath) {
    Element* element = Target(nameOrPath, "Press");
    if (element == nullptr) {
        return false;
    }
    // Asked before the press, since the frame it runs may move, hide or remove the element. A
    // covered element does not stop the press: whatever lies on top receives it.
    const bool onTop = mApp->Pointer().HitTest(element->WorldPosition()) == element;
    PressAt(element->WorldPosition());
    return onTop;
}

void HeadlessApp::PressAt(Game::Vector2 layoutPoint) {
    // Remembered so that Release lifts the pointer at the pixel last pressed or moved to.
    mPointer = mApp->View().ToPixels(layoutPoint);
    Push(Event(InputEventType::PointerDown, mPointer));
    RunFrames(1);
}

void HeadlessApp::MoveTo(Game::Vector2 layoutPoint) {
    mPointer = mApp->View().ToPixels(layoutPoint);
    Push(Event(InputEventType::PointerMove, mPointer));
    RunFrames(1);
}

void HeadlessApp::Release() {
    Push(Event(InputEventType::PointerUp, mPointer));
    RunFrames(1);
}

bool HeadlessApp::Tap(std::string_view nameOrPath) {
    Element* element = Target(nameOrPath, "Tap");
    if (element == nullptr) {
        return false;
    }
    const bool onTop = mApp->Pointer().HitTest(element->WorldPosition()) == element;
    if (!onTop) {
        Game::MyLogger::LogWarning(this, [&] { return "Tap: " + std::string(nameOrPath) + " is covered"; });
    }
    // Passes the point, not the element, so the release lands on the pressed pixel even if the
    // element moves during the first frame.
    TapAt(element->WorldPosition());
    return onTop;
}

void HeadlessApp::TapAt(Game::Vector2 layoutPoint) {
    PressAt(layoutPoint);
    Release();
}

bool HeadlessApp::Drag(std::string_view nameOrPath, Game::Vector2 offset, int steps) {
    Element* element = Target(nameOrPath, "Drag");
    if (element == nullptr) {
        return false;
    }
    // Copied before the press: a dragged element may follow the pointer, and reading its position
    // again would count that movement twice.
    const Game::Vector2 start = element->WorldPosition();
    const bool onTop = mApp->Pointer().HitTest(start) == element;
    PressAt(start);
    // Zero or negative steps become one, so the offset is still covered.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Each point is measured from the start, so errors do not add up: an offset of 100 in 5
        // steps visits 20, 40, 60, 80 and exactly 100. With the press and the release, that drag
        // takes seven frames.
        MoveTo(start + offset * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    Release();
    return onTop;
}

bool HeadlessApp::Wheel(std::string_view nameOrPath, float steps) {
    Element* element = Target(nameOrPath, "Wheel");
    if (element == nullptr) {
        return false;
    }
    const bool onTop = mApp->Pointer().HitTest(element->WorldPosition()) == element;
    // Moves first, in a frame of its own, which also sets mPointer to the pixel the scroll event
    // carries. The whole action takes two frames.
    MoveTo(element->WorldPosition());
    InputEvent event = Event(InputEventType::Scroll, mPointer);
    event.scrollY = steps;
    Push(std::move(event));
    RunFrames(1);
    return onTop;
}

void HeadlessApp::PressBack() {
    Push(Event(InputEventType::Back));
    RunFrames(1);
}

void HeadlessApp::Type(std::string_view text) {
    InputEvent event = Event(InputEventType::TextInput);
    // The whole text arrives as one event in one frame, not character by character.
    event.text = std::string(text);
    Push(std::move(event));
    RunFrames(1);
}

void HeadlessApp::PressKey(EditKey key) {
    InputEvent event = Event(InputEventType::EditKey);
    event.key = key;
    Push(std::move(event));
    RunFrames(1);
}

// Game keys travel in gameKey under their own event type, while PressKey fills key; the type and
// the field must be set as a pair.
void HeadlessApp::PressGameKey(GameKey key) {
    InputEvent event = Event(InputEventType::GameKey);
    event.gameKey = key;
    Push(std::move(event));
    RunFrames(1);
}

// The frame lets the application run once at the new size. mPointer keeps its old pixel until the
// next press or move.
void HeadlessApp::Resize(PixelSize drawable) {
    mDriver->SetDrawableSize(drawable);
    RunFrames(1);
}

}  // namespace platform
