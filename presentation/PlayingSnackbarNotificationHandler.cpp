/*
 * Shows a message strip on the owner element and takes it down again after a fixed time. Show and
 * ShowCue meet in Display, which writes the text, fits the bar, activates the owner and starts the
 * hide routine. The routine's id stays in mAutoHide so that a newer message or an early Hide can
 * cancel it. With no text element, either request hides the strip instead.
 */
#include "presentation/PlayingSnackbarNotificationHandler.h"

#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "presentation/TextPill.h"
#include "settings/MySoundManager.h"

namespace Playing {

namespace {

// Keeps a reference rather than a handler pointer and looks both up after the wait, so a lookup
// that gives null just ends the routine.
platform::Routine HideLater(platform::ElementRef snackbar) {
    co_await platform::NextFrame();
    co_await platform::WaitSeconds(PlayingSnackbarNotificationHandler::SHOW_TIME);
    if (platform::Element* element = snackbar.Get()) {
        if (auto* handler = element->GetComponent<PlayingSnackbarNotificationHandler>()) {
            handler->Hide();
        }
    }
}

}  // namespace

PlayingSnackbarNotificationHandler::PlayingSnackbarNotificationHandler(platform::Element& owner,
                                                                       Game::Sounds::MySoundManager& sounds)
    : Component(owner), mSounds(sounds) {
    if (platform::Element* text = owner.FindDescendant("TextMessage")) {
        mTextMessage = text->GetComponent<platform::Text>();
    }
    if (platform::Element* close = owner.FindDescendant("CloseButton")) {
        if (auto* button = close->GetComponent<platform::Button>()) {
            button->RemoveAllListeners();
            button->AddListener([this] {
                mSounds.PlayButtonClickedSound();
                Hide();
            });
        }
    }
    Hide();
}

void PlayingSnackbarNotificationHandler::Show(const std::string& message) {
    if (mTextMessage == nullptr) {
        Hide();
        return;
    }
    mSounds.VibrateDevice();
    mSounds.PlaySound(Game::Sounds::ESound::WrongMoveNotification);
    Display(message);
}

void PlayingSnackbarNotificationHandler::ShowCue(const std::string& message) {
    if (mTextMessage == nullptr) {
        Hide();
        return;
    }
    Display(message);
}

void PlayingSnackbarNotificationHandler::Display(const std::string& message) {
    mTextMessage->SetText(message);
    FitPillToText(Owner(), *mTextMessage, {40.0f, CLOSE_ROOM, 360.0f, false});
    if (platform::Element* close = Owner().FindDescendant("CloseButton")) {
        // Centres the button in the CLOSE_ROOM strip at the right end: on a bar 400 wide, 200 - 36
        // gives x = 164.
        close->SetPosition({Owner().Size().x / 2.0f - CLOSE_ROOM / 2.0f, close->Position().y});
    }
    Owner().SetActive(true);
    // The older timer must go first: left running, it would take the new message down before its
    // full time.
    if (mAutoHide != 0) {
        Owner().StopRoutine(mAutoHide);
        mAutoHide = 0;
    }
    mAutoHide = Owner().StartRoutine(HideLater(Owner().Ref()));
}

void PlayingSnackbarNotificationHandler::Hide() {
    if (mAutoHide != 0) {
        Owner().StopRoutine(mAutoHide);
        mAutoHide = 0;
    }
    Owner().SetActive(false);
}

bool PlayingSnackbarNotificationHandler::IsShown() const {
    return Owner().IsActiveSelf();
}

std::string PlayingSnackbarNotificationHandler::Message() const {
    return mTextMessage ? mTextMessage->GetText() : std::string();
}

}  // namespace Playing
