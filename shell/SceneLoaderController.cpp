/*
 * Covers the view with a fading overlay during loading and shows a loader indicator if the load
 * lasts longer than a short delay. Show and Hide drive the OverlayAnimator by trigger name, and
 * the animator runs one Fade routine at a time on the host element. A counter shared by Show, Hide
 * and the delayed callback keeps an outdated timer from turning the indicator on.
 */
#include "shell/SceneLoaderController.h"

#include "platform/Input.h"

#include <algorithm>

#include "common/core/MyLogger.h"
#include "platform/Elements.h"
#include "timing/TimerHelper.h"

namespace Game {

namespace {

// Progress comes from the clock, not from counting frames, so slow frames do not lengthen the
// fade: from 0.4 to 1.0, half the duration gives 0.7. It divides by duration, which must be above
// zero.
platform::Routine Fade(platform::ElementRef overlay, float from, float to, double duration, bool hideAtEnd) {
    platform::Element* element = overlay.Get();
    if (element == nullptr || element->GetStage() == nullptr) {
        co_return;
    }
    const double start = element->GetStage()->GetClock().FrameTime();
    element->SetOpacity(from);
    while (true) {
        co_await platform::NextAnimationFrame(start + duration);  // until its end it only sets the opacity
        // Looked up again after each wait, because the element may have been destroyed while the
        // routine was suspended.
        element = overlay.Get();
        if (element == nullptr || element->GetStage() == nullptr) {
            co_return;
        }
        const double t =
            std::clamp((element->GetStage()->GetClock().FrameTime() - start) / duration, 0.0, 1.0);
        element->SetOpacity(from + (to - from) * static_cast<float>(t));
        if (t >= 1.0) {
            break;
        }
    }
    if (hideAtEnd) {
        element->SetActive(false);
    }
}

}  // namespace

OverlayAnimator::OverlayAnimator(platform::Element& host, platform::Element& overlay)
    : mHost(host.Ref()), mOverlay(overlay.Ref()) {}

// The running fade is stopped first, so two fades never set the opacity against each other; an
// unknown name stops it too. The new one starts from the current opacity: unloading at 0.6 fades
// from 0.6 to 0 without a jump, over the full ANIMATION_TIME.
void OverlayAnimator::SetTrigger(const std::string& triggerName) {
    platform::Element* overlay = mOverlay.Get();
    platform::Element* host = mHost.Get();
    if (overlay == nullptr || host == nullptr) {
        return;
    }
    host->StopRoutine(mRunning);
    mRunning = 0;
    const bool load = triggerName == SceneLoaderController::TriggleLoad;
    if (!load && triggerName != SceneLoaderController::TriggleUnload) {
        MyLogger::LogWarning(this, "SetTrigger=>unknown animation " + triggerName);
        return;
    }
    if (load) {
        overlay->SetActive(true);
        if (auto* blocker = overlay->GetComponent<platform::InputBlocker>()) {
            blocker->SetBlocking(true);
        }
        mRunning = host->StartRoutine(Fade(mOverlay, overlay->Opacity(), 1.0f, ANIMATION_TIME, false));
    } else if (overlay->IsActiveSelf()) {
        // Taps go through while the cover fades away.
        if (auto* blocker = overlay->GetComponent<platform::InputBlocker>()) {
            blocker->SetBlocking(false);
        }
        // The overlay is switched off at the end only if it is a separate element. When it is the
        // host itself, it stays active, as the host also runs the routines.
        mRunning =
            host->StartRoutine(Fade(mOverlay, overlay->Opacity(), 0.0f, ANIMATION_TIME, overlay != host));
    }
}

namespace {

platform::Element& OverlayOf(platform::Element& owner) {
    if (platform::Element* overlay = owner.FindChild("Overlay")) {
        return *overlay;
    }
    MyLogger::LogWarning(nullptr,
                         "SceneLoader=>no Overlay element; the loader's own element covers the view");
    return owner;
}

}  // namespace

// The initialiser of mAnimator dereferences mOverlay, so mOverlay must stay declared before it in
// the class.
SceneLoaderController::SceneLoaderController(platform::Element& owner, const TimerHelper& timers)
    : platform::Component(owner),
      mOverlay(OverlayOf(owner).Ref()),
      mAnimator(owner, *mOverlay.Get()),
      mTimers(timers) {
    platform::Element* covering = mOverlay.Get();
    if (covering == nullptr) {
        return;  // not reached: the reference was made from a live element just above
    }
    platform::Element& overlay = *covering;
    // While it covers the view, keys reach nothing below it.
    overlay.GetOrAddComponent<platform::KeyScope>();
    if (platform::Element* loader = overlay.FindDescendant("Loader")) {
        mLoader = loader->Ref();
        loader->SetActive(false);
    } else {
        MyLogger::LogWarning(this, "SceneLoader=>no Loader element");
    }
    // Starts transparent, so the first Show fades in from 0.
    overlay.SetOpacity(0.0f);
    if (&overlay != &owner) {
        overlay.SetActive(false);
    }
}

void SceneLoaderController::Show(Game::Screen::ActionListener) {
    mAnimator.SetTrigger(TriggleLoad);
    const int showNumber = ++mShowCount;
    platform::ElementRef loader = mLoader;
    platform::ElementRef self = Owner().Ref();
    // The element is tested before mShowCount, so no member is read once the controller is gone.
    // Show, Hide, Show within the delay counts 1, 2, 3: the first timer holds 1 and does nothing,
    // the second holds 3 and shows the indicator.
    mTimers.CallAfterDelay(LOADER_DELAY, [this, loader, self, showNumber] {
        // The controller lives as long as its element; a Hide since this Show cancels it.
        if (self.Get() == nullptr || showNumber != mShowCount) {
            return;
        }
        if (platform::Element* indicator = loader.Get()) {
            indicator->SetActive(true);
        }
    });
}

void SceneLoaderController::Hide(Game::Screen::ActionListener) {
    // Makes every pending timer outdated, so the indicator cannot appear after the cover has
    // started to fade.
    ++mShowCount;
    if (platform::Element* indicator = mLoader.Get()) {
        indicator->SetActive(false);
    }
    mAnimator.SetTrigger(TriggleUnload);
}

}  // namespace Game
