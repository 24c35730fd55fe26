#pragma once

#include "timing/BottomCardAnimationHandler.h"
#include "timing/DoubleClickEventListener.h"

namespace Playing {

// Every duration of the table, in game seconds at medium speed. The speed
// setting stretches or shortens only the table's own pacing (the deal, the
// re-layout of a hand and its wait, a card's flight to its pile, the "PASS"
// bubble); what the player reads or does keeps its time (the score board's
// delay, the message bar, the double-tap window, press feedback, tick timers).
struct TableTimings {
    // Paced by the speed setting.
    static constexpr float FIRST_DEAL_DELAY = 3.0f;      // from the table's start to its first deal
    static constexpr float NEW_ROUND_DEAL_DELAY = 2.0f;  // from a new round's choice to its deal
    static constexpr float GATHER_TIME = 1.0f;           // every card back to the centre before a deal
    static constexpr float HAND_CARD_MOVE = 0.1f;        // per card of a re-layout, and the wait after it
    static constexpr float PILE_FLIGHT = 0.3f;           // a laid card's flight to its pile
    static constexpr float PASS_BUBBLE = 2.0f;           // the "PASS" bubble's stay

    // Never paced.
    static constexpr float SCORE_BOARD_DELAY = 1.0f;  // from a round's last card to its board
    static constexpr float SNACKBAR_TIME = 3.0f;
    static constexpr double CHOICE_PULSE_PERIOD = 1.2;  // the trophy's pulse while a round's choice waits
    static constexpr double CHOICE_PULSE_STEP = 1.0 / 30.0;
    static constexpr float DOUBLE_TAP_WINDOW = Game::DoubleClickEventListener::TIME_DELAY;
    static constexpr float PRESS_FEEDBACK = Game::BottomCardAnimationHandler::ScaleAnimationTime;
    static constexpr float DRAG_RETURN = 0.2f;  // a dragged card not laid, back to its place in the hand

    // The factor medium speed has (Speed / medium speed).
    static constexpr float MEDIUM_SPEED = 0.6f;
};

// The one place the speed applies: the table keeps one and its seat panels
// and piles read it, so a speed change reaches every paced duration at once.
class TablePace {
public:
    // Speed / medium: 1 keeps the written timings, slow stretches them, fast shortens them.
    void SetSpeed(float speed) { mPace = speed / TableTimings::MEDIUM_SPEED; }
    float Factor() const { return mPace; }
    // A paced duration (one of the first group above) at the current speed.
    float Paced(float seconds) const { return seconds * mPace; }

private:
    float mPace = 1.0f;
};

}  // namespace Playing
