/*
 * Writes a message into the owner's text, fits the owner around it and activates it. No timer runs
 * here, so the banner stays until Hide is called.
 */
#include "presentation/PlayingUserTurnIndicatorController.h"

#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "presentation/TextPill.h"

namespace Playing {

PlayingUserTurnIndicatorController::PlayingUserTurnIndicatorController(platform::Element& owner)
    : Component(owner) {
    if (platform::Element* text = owner.FindDescendant("TextMessage")) {
        mTextMessage = text->GetComponent<platform::Text>();
    }
    Hide();
}

void PlayingUserTurnIndicatorController::Show(const std::string& message) {
    // With nowhere to write the message, the owner is deactivated rather than left showing
    // something unrelated to it.
    if (mTextMessage == nullptr) {
        Hide();
        return;
    }
    mTextMessage->SetText(message);
    FitPillToText(Owner(), *mTextMessage, {48.0f, 0.0f, 240.0f, true});
    Owner().SetActive(true);
}

void PlayingUserTurnIndicatorController::Hide() {
    Owner().SetActive(false);
}

bool PlayingUserTurnIndicatorController::IsShown() const {
    return Owner().IsActiveSelf();
}

}  // namespace Playing
