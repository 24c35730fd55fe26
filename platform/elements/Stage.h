#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/elements/Element.h"
#include "platform/elements/ElementRef.h"
#include "platform/input/KeyboardFocus.h"
#include "platform/routines/Clock.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/text/TextMeasurer.h"

namespace platform {

class TextInput;

// The world the elements live in: the game clock, the routine scheduler and
// two roots - the scene root (replaced with every scene) and the persistent
// root (drawn above it, survives scene changes). Both roots are centred on the
// canvas and as large as it. The stage also tracks what changed since the last
// render, and it keeps the keyboard focus (which screen takes the keys, which
// element has the focus, the text input that receives typing).
class Stage {
public:
    explicit Stage(double fixedStep = Clock::DEFAULT_FIXED_STEP,
                   int maxCatchUpSteps = Clock::DEFAULT_MAX_CATCH_UP_STEPS);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Clock& GetClock() { return mClock; }
    const Clock& GetClock() const { return mClock; }
    RoutineScheduler& Routines() { return mRoutines; }
    const RoutineScheduler& Routines() const { return mRoutines; }
    Element& SceneRoot() { return *mSceneRoot; }
    Element& PersistentRoot() { return *mPersistentRoot; }

    // A routine hosted by the persistent root: it survives scene changes.
    RoutineId StartDetached(Routine routine);

    // The frame phases, in the order the loop calls them.
    void BeginFrame(double seconds);
    int RunFixedSteps();
    void RunFrameRoutines();

    // The visible layout area in units (at least 1920 x 1080); the roots follow it.
    Vector2 CanvasSize() const { return mCanvasSize; }
    void SetCanvasSize(Vector2 size);
    // Called after every new view (the window resized, the canvas set); a
    // listener lives as long as its owner element does.
    void AddViewListener(const ElementRef& owner, std::function<void()> listener);
    KeyboardFocus& Keys() { return mKeys; }
    const KeyboardFocus& Keys() const { return mKeys; }

    void MarkChanged() { mChanged = true; }
    // True once after any change: the caller renders and the flag is cleared.
    bool TakeChanged();

    // The text input that receives typed text: the focused element's, while it
    // belongs to the screen on top; null when none.
    TextInput* FocusedInput() const;

    // How texts measure themselves; a fixed-width rule unless the application
    // installs the driver's fonts.
    const TextMeasurer& Measurer() const { return mMeasurer ? *mMeasurer : mFallbackMeasurer; }
    void SetMeasurer(const TextMeasurer* measurer);

    // Called by elements.
    void OnElementDeactivated(Element& element);
    void OnElementDestroyed(Element& element);

private:
    Clock mClock;
    RoutineScheduler mRoutines;
    FixedWidthMeasurer mFallbackMeasurer;
    const TextMeasurer* mMeasurer = nullptr;
    Vector2 mCanvasSize;
    std::vector<std::pair<ElementRef, std::function<void()>>> mViewListeners;
    bool mChanged = true;
    KeyboardFocus mKeys{*this};
    // Last: the roots die first, while the scheduler still takes their news.
    std::unique_ptr<Element> mSceneRoot;
    std::unique_ptr<Element> mPersistentRoot;
};

}  // namespace platform
