/*
 * Switches a cover element between shown and hidden by changing its opacity, input blocking and
 * active flag together, then runs the caller's listener. Both directions need the blocker: without
 * one, Show and Hide return before touching the element or running the listener.
 */
#include "shell/LoaderScreenController.h"

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/Elements.h"

namespace Game {

LoaderScreenController::LoaderScreenController(platform::Element& cover) : platform::Component(cover) {
    mImage = cover.GetComponent<platform::Image>();
    mBlocker = cover.GetComponent<platform::InputBlocker>();
    if (mImage == nullptr) {
        MyLogger::LogWarning(this, "LoaderScreenController=>no image on " + cover.Name());
    }
    if (mBlocker == nullptr) {
        MyLogger::LogWarning(this, "LoaderScreenController=>no input blocker on " + cover.Name());
    }
    // Comes after both lookups because Hide tests mBlocker first; with the pointer still null the
    // cover would stay up.
    Hide({});
}

void LoaderScreenController::Show(Game::Screen::ActionListener listener) {
    if (mBlocker == nullptr) {
        return;
    }
    Owner().SetOpacity(1.0f);
    mBlocker->SetBlocking(true);
    Owner().SetActive(true);
    ActionExtension::Run(listener);
}

void LoaderScreenController::Hide(Game::Screen::ActionListener listener) {
    if (mBlocker == nullptr) {
        return;
    }
    Owner().SetOpacity(0.0f);
    mBlocker->SetBlocking(false);
    Owner().SetActive(false);
    ActionExtension::Run(listener);
}

}  // namespace Game
