#pragma once

#include "common/core/Vector2.h"
#include "platform/elements/ElementRef.h"

namespace platform {

class Element;
class Stage;
struct PointerEvent;

// Turns the one pointer (mouse or first finger), in stage layout units, into
// element events. The target of a point is the topmost shown element under it
// that has a component receiving the pointer (persistent root above the scene,
// children above their parent, later siblings above earlier ones); elements
// without such a component are transparent to the pointer.
//
//   down:  the target is pressed and entered.
//   move:  while pressed, the element under the pointer is tracked: leaving
//          it exits, arriving on another enters. Moving farther than the drag
//          threshold from the press point begins a drag of the pressed
//          element if it wants drags; drag events then follow the pointer.
//   up:    the pressed element gets up; it is tapped when the pointer is
//          still on it and it was not dragged; a drag ends; the element under
//          the pointer is exited.
//   wheel: the target under the point, or else its nearest ancestor, that
//          takes the scroll gets it.
// An element whose component clips its children (a scroll area) is a target,
// with everything inside it, only within its rectangle.
// A press also takes the keyboard focus away from anything but the pressed
// element (a text input then takes it on its tap) and hides the focus ring.
class PointerDispatcher {
public:
    static constexpr float DRAG_THRESHOLD = 12.0f;  // layout units, the least threshold

    explicit PointerDispatcher(Stage& stage) : mStage(stage) {}

    // How far a press may wander and still be a tap, in layout units: a
    // finger's wobble on a small dense screen spans more units than a mouse's
    // on a desktop, so the view sets it (never below DRAG_THRESHOLD).
    void SetDragThreshold(float units);
    float DragThreshold() const { return mDragThreshold; }

    void PointerDown(Game::Vector2 point, double time);
    void PointerMove(Game::Vector2 point, double time);
    void PointerUp(Game::Vector2 point, double time);
    // The press ends without a tap, and a drag without a drop (the window lost
    // focus, Escape, a second finger).
    void Cancel(double time);
    // The wheel turned by `steps` with the pointer at `point`; > 0 moves content up.
    void Scroll(Game::Vector2 point, float steps, double time);

    Element* HitTest(Game::Vector2 point) const;
    bool IsPressed() const { return mDown; }
    bool IsDragging() const { return mDragging; }
    Element* Pressed() const { return mPressed.Get(); }

private:
    PointerEvent MakeEvent(Game::Vector2 point, double time) const;
    void MoveHover(Element* now, const PointerEvent& event);

    Stage& mStage;
    ElementRef mPressed;
    ElementRef mHovered;
    bool mDown = false;
    bool mDragging = false;
    float mDragThreshold = DRAG_THRESHOLD;
    Game::Vector2 mPressPoint;
    Game::Vector2 mLastPoint;
};

}  // namespace platform
