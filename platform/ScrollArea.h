#pragma once

#include "platform/Component.h"
#include "platform/ElementRef.h"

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

    bool ClipsChildren() const override { return true; }
    bool ReceivesPointer() const override { return true; }
    bool WantsDrag() const override { return true; }
    // The content follows the finger.
    void OnDrag(const PointerEvent& event) override;
    bool OnScroll(const PointerEvent& event, float steps) override;

private:
    ElementRef mContent;
    float mOffset = 0.0f;
    float mWheelStep = DEFAULT_WHEEL_STEP;
};

}  // namespace platform
