#pragma once

#include <functional>

#include "platform/elements/Component.h"

namespace platform {

// Raw pointer callbacks for one element, as a touch screen gives them:
//   enter  - a press begins on the element or a pressed pointer slides onto it;
//   exit   - the pointer is lifted from it or slides off it;
//   tap    - pressed and released on it without dragging;
//   begin drag / drag / end drag - the pressed pointer moved beyond a small
//            threshold; the drag stays with this element until release. Only
//            handlers with a drag callback drag (and so lose the tap); enter
//            and exit alone leave a button beneath them tappable.
// Switched off (SetEnabled(false)) it receives nothing and lets the pointer
// through to what lies beneath.
class PointerHandlers final : public Component {
public:
    using Handler = std::function<void(const PointerEvent&)>;

    using Component::Component;

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }

    void SetOnEnter(Handler handler) { mOnEnter = std::move(handler); }
    void SetOnExit(Handler handler) { mOnExit = std::move(handler); }
    void SetOnTap(Handler handler) { mOnTap = std::move(handler); }
    void SetOnBeginDrag(Handler handler) { mOnBeginDrag = std::move(handler); }
    void SetOnDrag(Handler handler) { mOnDrag = std::move(handler); }
    void SetOnEndDrag(Handler handler) { mOnEndDrag = std::move(handler); }

    bool ReceivesPointer() const override { return mEnabled; }
    bool WantsDrag() const override { return mEnabled && (mOnBeginDrag || mOnDrag || mOnEndDrag); }
    void OnPointerEnter(const PointerEvent& event) override { Call(mOnEnter, event); }
    void OnPointerExit(const PointerEvent& event) override { Call(mOnExit, event); }
    void OnTap(const PointerEvent& event) override { Call(mOnTap, event); }
    void OnBeginDrag(const PointerEvent& event) override { Call(mOnBeginDrag, event); }
    void OnDrag(const PointerEvent& event) override { Call(mOnDrag, event); }
    void OnEndDrag(const PointerEvent& event) override { Call(mOnEndDrag, event); }

private:
    void Call(const Handler& handler, const PointerEvent& event) const {
        if (mEnabled && handler) {
            const Handler copy = handler;  // the handler may replace itself
            copy(event);
        }
    }

    bool mEnabled = true;
    Handler mOnEnter;
    Handler mOnExit;
    Handler mOnTap;
    Handler mOnBeginDrag;
    Handler mOnDrag;
    Handler mOnEndDrag;
};

}  // namespace platform
