#pragma once

#include "platform/Elements.h"
#include "platform/Routines.h"

namespace Game {

// Press feedback for a card in the human's hand: it grows to 1.4 times its
// size while touched and shrinks back when the touch leaves. Switched off, it
// ignores the pointer entirely (and lets it through).
class BottomCardAnimationHandler final : public platform::Component {
public:
    static constexpr float ScaleAnimationTime = 0.15f;
    static constexpr float SCALE_CURRENT_CARD = 1.4f;
    static constexpr float SCALE_VECTOR_DEFAULT_CARD = 1.0f;
    static constexpr float SCALE_VECTOR_CENTER_CARD = SCALE_CURRENT_CARD;

    using Component::Component;

    int indexInBottomCards = -1;

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }

    bool ReceivesPointer() const override { return mEnabled; }
    bool WantsDrag() const override { return mEnabled; }
    void OnPointerEnter(const platform::PointerEvent& event) override;
    void OnPointerExit(const platform::PointerEvent& event) override;
    void OnBeginDrag(const platform::PointerEvent& event) override;
    void OnDrag(const platform::PointerEvent& event) override;
    void OnEndDrag(const platform::PointerEvent& event) override;

private:
    // The two animations are independent: a new one does not stop one still running.
    void AnimateScaleTo(float target);

    bool mEnabled = false;
};

}  // namespace Game
