#pragma once

#include "common/core/Vector2.h"

namespace platform {

class Element;
class DrawContext;

// Where and when a pointer event happened: the point in stage (world) layout
// units, the movement since the last event, and the game time.
struct PointerEvent {
    Game::Vector2 position;
    Game::Vector2 delta;
    Game::Vector2 pressPosition;  // where the pointer went down
    double time = 0.0;
    // The press ended without a release where the pointer is (Escape, a
    // second finger, the window's focus lost or its size changed): a drag
    // that ends so drops nothing.
    bool cancelled = false;
};

// A part attached to an element: what it draws and how it answers the pointer.
// A component lives exactly as long as its element.
class Component {
public:
    explicit Component(Element& owner) : mOwner(owner) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Element& Owner() const { return mOwner; }

    // Drawing: called once per rendered frame while the element is shown.
    virtual void Draw(DrawContext&) const {}

    // Pointer input. An element is a pointer target when one of its components
    // receives the pointer; the topmost such element under the pointer gets
    // the events, which go to all its components.
    virtual bool ReceivesPointer() const { return false; }
    // Whether moving a pressed pointer drags this component (a drag cancels the tap).
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnTap(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // The wheel turned over the element (or over a child that did not take
    // it): `steps` > 0 moves content up. True when taken; otherwise the
    // element's parent is asked.
    virtual bool OnScroll(const PointerEvent&, float /*steps*/) { return false; }

    // Whether what the element and everything below it draws is cut to the
    // element's rectangle; the pointer then reaches its children only inside it.
    virtual bool ClipsChildren() const { return false; }

    // Keyboard focus (see KeyboardFocus). An element is a stop of Tab and the
    // arrows when one of its components takes the focus right now.
    virtual bool TakesFocus() const { return false; }
    // Enter or Space on the focused element: what a tap would do.
    virtual void OnKeyPress() {}
    // The element gained or lost the focus.
    virtual void OnFocusChanged(bool /*focused*/) {}
    // Whether the component shows the focus itself; the engine then draws no ring.
    virtual bool ShowsOwnFocus() const { return false; }
    // For a component that shows the focus itself: its element's focus is to be
    // seen (held, in the screen on top) or not (lost, or a screen opened over it).
    virtual void OnFocusShown(bool /*shown*/) {}

protected:
    void MarkChanged() const;

private:
    Element& mOwner;
};

}  // namespace platform
