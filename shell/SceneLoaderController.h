#pragma once

#include <string>

#include "platform/Elements.h"
#include "platform/Routines.h"
#include "presentation/screens/IScreen.h"
#include "presentation/screens/Singleton.h"
#include "timing/TimerHelper.h"

namespace Game {

// Plays the transition overlay's two animations: "Load" fades the cover in,
// "Unload" fades it out (and hides the cover at the end), 1.0 s each.
class OverlayAnimator {
public:
    static constexpr double ANIMATION_TIME = 1.0;

    // `host` runs the fades: it stays shown while the overlay comes and goes.
    OverlayAnimator(platform::Element& host, platform::Element& overlay);
    // Starts the named animation at once, replacing one that still runs.
    void SetTrigger(const std::string& triggerName);

private:
    platform::ElementRef mHost;
    platform::ElementRef mOverlay;
    platform::RoutineId mRunning = 0;
};

// The transition overlay that covers the view during a scene change: a
// component on a persistent element whose child "Overlay" is the cover, with
// the indicator "Loader" inside it. Being persistent, so the overlay shown before a scene is dropped is the
// one hidden after the next is in place.
class SceneLoaderController : public platform::Component,
                              public BaseClass::Generic::Singleton<SceneLoaderController> {
public:
    static constexpr const char* TriggleLoad = "Load";
    static constexpr const char* TriggleUnload = "Unload";
    static constexpr float LOADER_DELAY = 0.4f;

    SceneLoaderController(platform::Element& owner, const TimerHelper& timers);

    // Covers the view; the loading indicator appears 0.4 s later. The listener is never invoked.
    void Show(Game::Screen::ActionListener listener);
    // Hides the indicator at once and uncovers the view. The listener is never invoked.
    void Hide(Game::Screen::ActionListener listener);

    platform::Element* Loader() const { return mLoader.Get(); }
    platform::Element* Overlay() const { return mOverlay.Get(); }

private:
    platform::ElementRef mOverlay;
    platform::ElementRef mLoader;
    OverlayAnimator mAnimator;
    const TimerHelper& mTimers;
    // Counts Show calls, so an indicator due after a Hide stays hidden.
    int mShowCount = 0;
};

}  // namespace Game
