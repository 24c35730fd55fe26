#include "table/PendingChoiceCue.h"

#include <cmath>
#include <numbers>

#include "platform/Elements.h"
#include "platform/Routines.h"
#include "presentation/PlayingSnackbarNotificationHandler.h"
#include "presentation/TableTimings.h"

namespace Playing {

namespace {

// The trophy grows and shrinks smoothly around its own size (the upright table draws it
// larger), one pulse a period, from the moment it starts.
platform::Routine Pulse(platform::ElementRef trophy, const platform::Clock* clock, float restScale) {
    const double start = clock->FrameTime();
    while (platform::Element* element = trophy.Get()) {
        const double phase = (clock->FrameTime() - start) / TableTimings::CHOICE_PULSE_PERIOD;
        const auto wave = static_cast<float>(0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * phase)));
        element->SetScale(restScale * (1.0f + (PendingChoiceCue::PULSE_SCALE - 1.0f) * wave));
        // A few steps a second are a smooth pulse; the loop sleeps in between.
        co_await platform::WaitSeconds(TableTimings::CHOICE_PULSE_STEP);
    }
}

}  // namespace

PendingChoiceCue::PendingChoiceCue(platform::Element* trophy, PlayingSnackbarNotificationHandler* snackbar,
                                   const platform::Clock& clock)
    : mTrophy(trophy != nullptr ? trophy->Ref() : platform::ElementRef()),
      mSnackbarElement(snackbar != nullptr ? snackbar->Owner().Ref() : platform::ElementRef()),
      mSnackbar(snackbar),
      mClock(clock) {}

PlayingSnackbarNotificationHandler* PendingChoiceCue::Snackbar() const {
    return mSnackbarElement.IsAlive() ? mSnackbar : nullptr;
}

void PendingChoiceCue::Show() {
    Hide();
    if (platform::Element* trophy = mTrophy.Get()) {
        mRestScale = trophy->Scale();
        mPulse = trophy->StartRoutine(Pulse(mTrophy, &mClock, mRestScale));
    }
    if (PlayingSnackbarNotificationHandler* snackbar = Snackbar()) {
        snackbar->ShowCue(MESSAGE);
    }
}

void PendingChoiceCue::Hide() {
    if (PlayingSnackbarNotificationHandler* snackbar = Snackbar();
        snackbar != nullptr && snackbar->IsShown() && snackbar->Message() == MESSAGE) {
        snackbar->Hide();  // the board is back: the advice is stale
    }
    platform::Element* trophy = mTrophy.Get();
    if (trophy == nullptr) {
        return;
    }
    if (mPulse == 0) {
        return;  // nothing pulsed: the trophy keeps the size its layout gave it
    }
    trophy->StopRoutine(mPulse);
    mPulse = 0;
    trophy->SetScale(mRestScale);
}

}  // namespace Playing
