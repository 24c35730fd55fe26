/*
 * Scrolls by repositioning the content element: wheel, drag and a change of content all end in
 * SetOffset, which clamps the offset and places the content.
 */
#include "platform/ScrollArea.h"

#include <algorithm>

#include "platform/Element.h"

namespace platform {

namespace {
float ContentHeight(const Element& content) {
    return content.Size().y * content.Scale();
}
}  // namespace

bool ScrollArea::SetContent(Element* content) {
    const bool child = content != nullptr && content->Parent() == &Owner();
    mContent = child ? content->Ref() : ElementRef();
    SetOffset(0.0f);
    return child;
}

float ScrollArea::MaxOffset() const {
    const Element* content = mContent.Get();
    return content != nullptr ? std::max(0.0f, ContentHeight(*content) - Owner().Size().y) : 0.0f;
}

void ScrollArea::SetOffset(float offset) {
    mOffset = std::clamp(offset, 0.0f, MaxOffset());
    if (Element* content = mContent.Get()) {
        // Positions relative to the viewport's centre, y up.
        const float top = Owner().Size().y * 0.5f + mOffset;
        // The position is the content's centre. With a viewport 200 high and content 500 high,
        // offset 0 gives y = 100 - 250 = -150, and the maximum, 300, gives 150, where both bottom
        // edges meet at -100.
        content->SetPosition({content->Position().x, top - ContentHeight(*content) * 0.5f});
    }
}

void ScrollArea::OnDrag(const PointerEvent& event) {
    // Converting both points turns the movement into the viewport's own units.
    const auto now = Owner().WorldToLocal(event.position);
    const auto before = Owner().WorldToLocal(event.position - event.delta);
    if (now && before) {
        SetOffset(mOffset + (now->y - before->y));
    }
}

bool ScrollArea::OnScroll(const PointerEvent&, float steps) {
    SetOffset(mOffset + steps * mWheelStep);
    return true;
}

}  // namespace platform
