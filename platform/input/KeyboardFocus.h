#pragma once

#include <utility>
#include <vector>

#include "common/core/Vector2.h"
#include "platform/DriverTypes.h"
#include "platform/elements/ElementRef.h"

namespace platform {

class Element;
class Stage;

// The one keyboard focus of a stage, and which screen takes the keys.
//
// The screen on top is the topmost shown KeyScope in drawing order (the
// persistent root over the scene, children over their parent, later siblings
// over earlier ones); every key goes to it and nothing below it reacts. Its
// stops are the shown elements inside it whose components take the focus
// (buttons, switches, text inputs), in drawing order.
//
// A key is first offered to the scope's own handler. Otherwise, when nothing
// of that scope has the focus, the key only brings the focus back (to where it
// last was in that scope, or to its first stop) and shows it; with the focus
// in place, Tab and Shift+Tab go round the stops in order, the arrows go to
// the nearest stop in their direction, and Enter (or Space) presses the
// focused element as a tap would. The back key goes to the top scope when it
// takes it (an advertisement), else to the screen stack's own check.
//
// The focus ring is drawn around the focused element after a key, until the
// pointer is pressed; a press also takes the focus away (onto a text input
// when it is the one pressed). An element losing the focus, or hidden with
// it, hears of it (Component::OnFocusChanged). An element that shows its own
// focus (a card) is told when it is to be seen, held in the screen on top, and
// when not (SyncOwnFocus): a dialog opened over it hides it. Main thread only.
class KeyboardFocus {
public:
    explicit KeyboardFocus(Stage& stage) : mStage(stage) {}

    // The screen that takes the keys now, or null.
    Element* TopScope() const;
    // The focused element while it is shown and belongs to the top scope; null otherwise.
    Element* Focused() const;
    // The element holding the focus, whether or not it can use it now (cheap).
    Element* Holder() const { return mFocused.Get(); }
    // Moves the focus (null takes it away). Any element may hold it; only
    // stops are reached by Tab and the arrows.
    void SetFocus(Element* element);
    // The stops of a scope, in drawing order.
    std::vector<Element*> Stops(const Element& scope) const;
    // What the ring is drawn around now: the focus after a key, unless it shows its own.
    Element* RingTarget() const;
    // Tells an element that shows its own focus (a card) when that focus is to
    // be seen: only while it is held in the screen on top, so a dialog opened
    // over it hides it. Once a frame, before drawing.
    void SyncOwnFocus();

    // Input, as the application routes it.
    void HandleKey(GameKey key);
    // True when the top scope took the back key.
    bool HandleBack();
    void OnPointerPressed(const Element* target);
    // Called by the stage when an element is hidden.
    void OnElementDeactivated(const Element& element);

private:
    void MoveInOrder(const Element& scope, Element* from, int step);
    void MoveToward(const Element& scope, Element& from, Game::Vector2 direction);
    void Press(Element& element);
    // Where the focus last was in `scope`, while it is still one of its stops.
    Element* Remembered(const Element& scope) const;
    void Remember(Element& element);

    Stage& mStage;
    ElementRef mFocused;
    ElementRef mOwnFocusShown;  // the element last told its own focus shows
    bool mRingShown = false;
    std::vector<std::pair<ElementRef, ElementRef>> mRemembered;  // a scope and its last focus
};

}  // namespace platform
