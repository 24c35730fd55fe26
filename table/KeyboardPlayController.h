#pragma once

#include "platform/BackendTypes.h"
#include "platform/ElementRef.h"

namespace platform {
class Element;
}

namespace Playing {

class CardWidget;
class PlayingController;

// Keyboard play beside the taps: Left and Right move a gold focus along the
// player's hand (over the lit playable cards only while the hints show), Enter or
// Space lays the focused card the way a double tap does (with the same
// refusals), P passes while the pass button shows. Over an open dialog Tab
// moves the focus across its buttons and switches, Enter presses or flips the
// focused one.
// Escape stays the back key. It decides nothing: it presses what a finger would.
class KeyboardPlayController {
public:
    explicit KeyboardPlayController(PlayingController& table);

    void OnKey(platform::GameKey key);
    // The card the focus is on, when it is still in the hand.
    CardWidget* FocusedCard() const;
    // The dialog button the focus is on, when its dialog is still open.
    platform::Element* FocusedButton() const;

private:
    void MoveCardFocus(int step);
    void LayFocusedCard();
    void FocusCard(CardWidget* card);
    void FocusNextButton(platform::Element& dialog);
    void FocusButton(platform::Element* button);
    platform::Element* OpenDialog() const;

    PlayingController& mTable;
    platform::ElementRef mCard;
    platform::ElementRef mButton;
};

}  // namespace Playing
