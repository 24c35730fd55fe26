#pragma once

#include "platform/elements/Component.h"
#include "platform/elements/ElementRef.h"

namespace platform {

// A window onto content taller than itself. The element is the viewport: what
// it and everything below it draws is cut to its rectangle, and the pointer
// reaches its children only inside it. One element inside it is the content,
// whose size is the whole content's size; the content's top edge sits at the
// viewport's top, moved up by the offset. The wheel over the viewport (a step
// moves WheelStep() units) and dragging it move the content; the offset stays
// within [0, MaxOffset()], so neither end of the content leaves its edge of the
// viewport once the content is taller than it. A drag that starts on something
// inside that takes the pointer itself stays with that (the wheel does not).
//
// What shows that it scrolls, both optional children of the viewport beside
// the content: a bar (the thumb), as much shorter than the viewport as the
// viewport is than the content and moving from its top to its bottom with the
// offset, shown only while the content is taller; and a "more below" mark,
// shown while some of the content is still below the viewport.
class ScrollArea final : public Component {
public:
    static constexpr float DEFAULT_WHEEL_STEP = 64.0f;  // layout units per wheel step

    using Component::Component;

    Element* Content() const { return mContent.Get(); }
    // Sets the content, a child of the viewport, and shows its top. False (and
    // no content) when `content` is not a child of this element.
    bool SetContent(Element* content);

    float Offset() const { return mOffset; }
    // How far the content can move up: its height beyond the viewport's, or 0.
    float MaxOffset() const;
    // Moves the content (clamped) and places it; also call it after the
    // content's or the viewport's size changed.
    void SetOffset(float offset);
    void ScrollToStart() { SetOffset(0.0f); }
    void ScrollToEnd() { SetOffset(MaxOffset()); }

    float WheelStep() const { return mWheelStep; }
    void SetWheelStep(float units) { mWheelStep = units; }

    // The thumb and the "more below" mark (see above): children of the
    // viewport, or nothing (false, and none, when not a child).
    bool SetBar(Element* bar);
    bool SetMoreBelow(Element* mark);
    Element* Bar() const { return mBar.Get(); }
    Element* MoreBelow() const { return mMoreBelow.Get(); }
    // The thumb is never shorter than this (layout units).
    static constexpr float MIN_BAR_LENGTH = 40.0f;

    bool ClipsChildren() const override { return true; }
    bool ReceivesPointer() const override { return true; }
    bool WantsDrag() const override { return true; }
    // The content follows the finger.
    void OnDrag(const PointerEvent& event) override;
    bool OnScroll(const PointerEvent& event, float steps) override;

private:
    bool IsChild(const Element* element) const;
    void PlaceCues();

    ElementRef mContent;
    ElementRef mBar;
    ElementRef mMoreBelow;
    float mOffset = 0.0f;
    float mWheelStep = DEFAULT_WHEEL_STEP;
};

}  // namespace platform
