#pragma once

#include <functional>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/Routines.h"
#include "rules/SeatIndex.h"

namespace Playing {

class PlayingController;

// The seats' hands on the table: where each hand's cards go, laying a hand
// out (off the deck with the deal sound the first time), and the player's
// playable cards lit and lifted while the hint switch is on.
class TableHands {
public:
    explicit TableHands(PlayingController& table);

    // Whether the player asked for hints (the menu's switch).
    static bool HintsSwitchedOn();

    void RearrangeBottomUserCards(bool IsFirstTime, std::function<void()> action);
    void RearrangeBottomUserHintCards(std::function<void()> action);
    void RearrangeRobotCards(SeatIndex seat, std::function<void()> action, bool newIsFirstTime);
    // The seat's hand laid out as a routine to await (`firstTime`: off the
    // deck, with the deal sound); invalid when no panel shows it.
    platform::Routine HandLayout(SeatIndex seat, bool firstTime = false);
    // The player's playable cards lifted, as a routine to await.
    platform::Routine BottomHintLift();
    // Where the seat's cards go now, in hand order.
    std::vector<Game::Vector2> HandSlots(SeatIndex seat) const;

    // The hint switch applies at once: while the player is to act, the
    // playable cards are lit and lifted (on) or put back (off) now, not at
    // the next turn.
    void ApplyShowHints(bool show);
    // Whether the playable cards are lit now: hints on and the player to act.
    bool HintsShown() const;

private:
    void LogHandLayout(SeatIndex seat, bool firstTime);

    PlayingController& mTable;
};

}  // namespace Playing
