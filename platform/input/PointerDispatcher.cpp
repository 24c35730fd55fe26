/*
 * Finds the element under the pointer and turns presses, moves, releases and wheel turns into
 * component calls. A press stores its target in mPressed, which gets the drag and release calls
 * wherever the pointer goes, while mHovered follows what lies under it. Handlers may destroy
 * elements, so targets are held as ElementRef and looked up again between calls.
 */
#include "platform/input/PointerDispatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/elements/Element.h"
#include "platform/elements/Stage.h"

namespace platform {

namespace {

// An inactive or refusing element hides its whole subtree from the pointer. Children are tried
// last to first and before the element itself, the reverse of drawing order, so the first hit is
// the topmost one.
Element* HitIn(Element& element, Game::Vector2 point) {
    if (!element.IsActiveSelf() || !element.MayReceivePointerInTree()) {
        return nullptr;
    }
    if (element.ClipsChildren() && !element.ContainsWorldPoint(point)) {
        return nullptr;  // what is cut away there cannot be pressed either
    }
    const auto& children = element.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Element* hit = HitIn(**it, point)) {
            return hit;
        }
    }
    if (element.ReceivesPointer() && element.ContainsWorldPoint(point)) {
        return &element;
    }
    return nullptr;
}

// Calls `call` on each component of the element, stopping if a handler
// destroyed the element.
template <class Call>
void Deliver(const ElementRef& target, const Call& call) {
    Element* element = target.Get();
    for (std::size_t i = 0; element != nullptr && i < element->Components().size(); ++i) {
        call(*element->Components()[i]);
        element = target.Get();
    }
}

}  // namespace

Element* PointerDispatcher::HitTest(Game::Vector2 point) const {
    if (Element* hit = HitIn(mStage.PersistentRoot(), point)) {
        return hit;
    }
    return HitIn(mStage.SceneRoot(), point);
}

// The delta is taken from mLastPoint, so PointerMove and PointerUp build the event before storing
// the new point: from (10, 10) to (13, 14) gives (3, 4). PointerDown stores first, so its delta is
// zero.
PointerEvent PointerDispatcher::MakeEvent(Game::Vector2 point, double time) const {
    return {point, point - mLastPoint, mPressPoint, time};
}

void PointerDispatcher::SetDragThreshold(float units) {
    mDragThreshold = std::max(DRAG_THRESHOLD, units);
}

void PointerDispatcher::PointerDown(Game::Vector2 point, double time) {
    if (mDragging) {
        Cancel(time);  // a release lost outside the window drops nothing where the pointer last was
    } else if (mDown) {
        PointerUp(mLastPoint, time);  // a lost release: finish the old press first
    }
    mDown = true;
    mDragging = false;
    mPressPoint = point;
    mLastPoint = point;
    Element* target = HitTest(point);
    mPressed = target != nullptr ? target->Ref() : ElementRef();

    // Focus is settled before OnPointerDown, so a handler that sets the focus there is not undone
    // by this press.
    mStage.Keys().OnPointerPressed(target);
    const PointerEvent event = MakeEvent(point, time);
    MoveHover(target, event);
    Deliver(mPressed, [&event](Component& c) { c.OnPointerDown(event); });
}

void PointerDispatcher::PointerMove(Game::Vector2 point, double time) {
    if (!mDown) {
        mLastPoint = point;
        return;  // a touch screen has no hover
    }
    const PointerEvent event = MakeEvent(point, time);
    mLastPoint = point;
    MoveHover(HitTest(point), event);

    Element* pressed = mPressed.Get();
    if (pressed == nullptr) {
        return;
    }
    if (!mDragging) {
        const Game::Vector2 moved = point - mPressPoint;
        bool wantsDrag = false;
        for (const auto& component : pressed->Components()) {
            wantsDrag = wantsDrag || component->WantsDrag();
        }
        // Distance runs from the press point, not the last one, so slow moves add up. With a
        // threshold of 12, (9, 7) is about 11.4 and stays a press, while (9, 8) is about 12.04 and
        // begins a drag; the same event then also goes to OnDrag.
        if (wantsDrag && std::hypot(moved.x, moved.y) > mDragThreshold) {
            mDragging = true;
            Deliver(mPressed, [&event](Component& c) { c.OnBeginDrag(event); });
        }
    }
    if (mDragging) {
        Deliver(mPressed, [&event](Component& c) { c.OnDrag(event); });
    }
}

void PointerDispatcher::PointerUp(Game::Vector2 point, double time) {
    if (!mDown) {
        return;
    }
    const PointerEvent event = MakeEvent(point, time);
    mLastPoint = point;
    mDown = false;
    // The press is copied and cleared, and the tap decided, before the handlers run, so moving
    // elements in OnPointerUp cannot change the outcome.
    const ElementRef pressed = mPressed;
    mPressed = ElementRef();
    const bool tapped = !mDragging && pressed.Get() != nullptr && HitTest(point) == pressed.Get();

    Deliver(pressed, [&event](Component& c) { c.OnPointerUp(event); });
    if (tapped) {
        Deliver(pressed, [&event](Component& c) { c.OnTap(event); });
    }
    if (mDragging) {
        mDragging = false;
        Deliver(pressed, [&event](Component& c) { c.OnEndDrag(event); });
    }
    MoveHover(nullptr, event);
}

void PointerDispatcher::Cancel(double time) {
    if (!mDown) {
        return;
    }
    PointerEvent event = MakeEvent(mLastPoint, time);
    // No OnPointerUp or OnTap is sent here; the flag lets OnEndDrag tell an abandoned drag from a
    // drop.
    event.cancelled = true;
    mDown = false;
    const ElementRef pressed = mPressed;
    mPressed = ElementRef();
    if (mDragging) {
        mDragging = false;
        Deliver(pressed, [&event](Component& c) { c.OnEndDrag(event); });
    }
    MoveHover(nullptr, event);
}

void PointerDispatcher::Scroll(Game::Vector2 point, float steps, double time) {
    const PointerEvent event{point, {}, mPressPoint, time};
    for (Element* element = HitTest(point); element != nullptr;) {
        // A handler may destroy the element; the walk up then stops, since there is no parent left
        // to read.
        const ElementRef ref = element->Ref();
        bool taken = false;
        Deliver(ref, [&](Component& c) { taken = taken || c.OnScroll(event, steps); });
        element = ref.Get();
        if (taken || element == nullptr) {
            return;
        }
        element = element->Parent();
    }
}

void PointerDispatcher::MoveHover(Element* now, const PointerEvent& event) {
    Element* before = mHovered.Get();
    if (before == now) {
        return;
    }
    const ElementRef old = mHovered;
    mHovered = now != nullptr ? now->Ref() : ElementRef();
    Deliver(old, [&event](Component& c) { c.OnPointerExit(event); });
    Deliver(mHovered, [&event](Component& c) { c.OnPointerEnter(event); });
}

}  // namespace platform
