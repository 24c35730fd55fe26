#pragma once

#include "platform/Elements.h"
#include "platform/Routines.h"

namespace platform {
class Clock;
class Element;
}  // namespace platform

namespace Playing {

class PlayingSnackbarNotificationHandler;

// Says that a round's choice is waiting after its board was closed without
// one: the trophy (the score button that brings the board back) pulses until
// the board is back, and the message bar says how to go on.
class PendingChoiceCue {
public:
    static constexpr const char* MESSAGE = "Press the trophy to go on";
    static constexpr float PULSE_SCALE = 1.18f;  // the trophy's largest size in a pulse, against its own

    // Both parts are the table's; the cue only reaches them while their elements live.
    PendingChoiceCue(platform::Element* trophy, PlayingSnackbarNotificationHandler* snackbar,
                     const platform::Clock& clock);

    void Show();
    // The trophy back at its size, and the message gone if it still shows.
    void Hide();

private:
    PlayingSnackbarNotificationHandler* Snackbar() const;

    platform::ElementRef mTrophy;
    platform::ElementRef mSnackbarElement;
    PlayingSnackbarNotificationHandler* mSnackbar;
    const platform::Clock& mClock;
    platform::RoutineId mPulse = 0;
    float mRestScale = 1.0f;  // the trophy's size when the pulse began
};

}  // namespace Playing
