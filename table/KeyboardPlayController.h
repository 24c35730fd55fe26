#pragma once

#include "platform/DriverTypes.h"

namespace platform {
class Element;
class KeyboardFocus;
}  // namespace platform

namespace Playing {

class CardWidget;
class PlayingController;

// The table's own keys, while the table is the screen on top (a dialog or an
// advertisement over it takes the keys instead; platform::KeyboardFocus).
// Left and Right move the focus along the player's hand (over the playable
// cards only while the hints show), Enter or Space lays the focused card the way
// a double tap does (with the same refusals), P passes while the pass button
// shows, Ctrl+Z takes the last move back while the undo button may be
// pressed, and while a round's choice waits Enter brings the board back. Tab,
// Shift+Tab, Up and Down go to the table's buttons, and Enter presses the one
// focused. Escape stays the back key. It decides nothing: it presses what a
// finger would.
class KeyboardPlayController {
public:
    explicit KeyboardPlayController(PlayingController& table);

    // A key offered by the table's screen; true when the table took it.
    bool OnKey(platform::GameKey key);
    // The card the focus is on, when it is still in the hand.
    CardWidget* FocusedCard() const;

private:
    void MoveCardFocus(int step);
    void LayFocusedCard();
    void FocusCard(CardWidget* card);
    platform::KeyboardFocus& Focus() const;

    PlayingController& mTable;
};

}  // namespace Playing
