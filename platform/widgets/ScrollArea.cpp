/*
 * Moves a content element inside a viewport and keeps a thumb and a mark in step with it. Drag,
 * wheel and the setters meet in SetOffset(), which clamps, places the content and then calls
 * PlaceCues().
 */
#include "platform/widgets/ScrollArea.h"

#include <algorithm>

#include "platform/elements/Element.h"

namespace platform {

namespace {
float ContentHeight(const Element& content) {
    return content.Size().y * content.Scale();
}
}  // namespace

bool ScrollArea::IsChild(const Element* element) const {
    return element != nullptr && element->Parent() == &Owner();
}

bool ScrollArea::SetContent(Element* content) {
    const bool child = IsChild(content);
    mContent = child ? content->Ref() : ElementRef();
    SetOffset(0.0f);
    return child;
}

bool ScrollArea::SetBar(Element* bar) {
    const bool child = IsChild(bar);
    mBar = child ? bar->Ref() : ElementRef();
    PlaceCues();
    return child;
}

bool ScrollArea::SetMoreBelow(Element* mark) {
    const bool child = IsChild(mark);
    mMoreBelow = child ? mark->Ref() : ElementRef();
    PlaceCues();
    return child;
}

float ScrollArea::MaxOffset() const {
    const Element* content = mContent.Get();
    // Content 1000 high in a view of 400 gives 600; shorter content gives 0.
    return content != nullptr ? std::max(0.0f, ContentHeight(*content) - Owner().Size().y) : 0.0f;
}

void ScrollArea::SetOffset(float offset) {
    mOffset = std::clamp(offset, 0.0f, MaxOffset());
    if (Element* content = mContent.Get()) {
        // Positions relative to the viewport's centre, y up.
        const float top = Owner().Size().y * 0.5f + mOffset;
        // With those sizes the content's centre is at 200 - 500 = -300 for offset 0 and at 300 for
        // offset 600, where its bottom edge meets the viewport's at -200.
        content->SetPosition({content->Position().x, top - ContentHeight(*content) * 0.5f});
    }
    PlaceCues();
}

void ScrollArea::PlaceCues() {
    const float maxOffset = MaxOffset();
    if (Element* mark = mMoreBelow.Get()) {
        // Half a unit of slack keeps rounding from showing the mark at the end.
        mark->SetActive(mOffset < maxOffset - 0.5f);
    }
    Element* bar = mBar.Get();
    const Element* content = mContent.Get();
    if (bar == nullptr) {
        return;
    }
    bar->SetActive(maxOffset > 0.0f && content != nullptr);
    // Returning here also keeps the divisions below from dividing by zero.
    if (maxOffset <= 0.0f || content == nullptr) {
        return;
    }
    const float view = Owner().Size().y;
    // A view of 400 over 1000 gives a bar of 160 and a travel of 240.
    const float length = std::clamp(view * view / ContentHeight(*content), MIN_BAR_LENGTH, view);
    const float travel = view - length;
    // From the viewport's top at offset 0 to its bottom at the end, y up.
    bar->SetSize({bar->Size().x, length});
    bar->SetPosition({bar->Position().x, view * 0.5f - length * 0.5f - travel * (mOffset / maxOffset)});
}

void ScrollArea::OnDrag(const PointerEvent& event) {
    // Both points go through the same transform, so the difference is in local units whatever the
    // scale.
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
