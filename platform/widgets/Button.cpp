/*
 * Turns pointer events into a shaded look and click calls. Entering and leaving drive the shade
 * through SetPressed(), while a tap or a key press ends in Click(), which alone checks whether
 * clicks are allowed.
 */
#include "platform/widgets/Button.h"

#include "platform/elements/Element.h"

namespace platform {

void Button::AddListener(std::function<void()> listener) {
    // Calling an empty std::function throws, so empty ones are not stored.
    if (listener) {
        mListeners.push_back(std::move(listener));
    }
}

void Button::RemoveAllListeners() {
    mListeners.clear();
}

void Button::SetInteractable(bool interactable) {
    if (mInteractable != interactable) {
        mInteractable = interactable;
        MarkChanged();
    }
}

void Button::Click() {
    if (!mInteractable) {
        return;
    }
    // A listener may rebind the button (RemoveAllListeners, AddListener) or
    // destroy it: work on a copy and touch no member afterwards.
    const auto listeners = mListeners;
    for (const auto& listener : listeners) {
        listener();
    }
}

void Button::OnPointerEnter(const PointerEvent&) {
    SetPressed(mInteractable);
}

void Button::OnPointerExit(const PointerEvent&) {
    SetPressed(false);
}

void Button::SetPressed(bool pressed) {
    // Without this a repeated press would save the shaded tint as the original and darken further.
    if (pressed == mPressed) {
        return;
    }
    mPressed = pressed;
    if (pressed) {
        mTintBeforePress = Owner().Tint();
        const Color& t = mTintBeforePress;
        Owner().SetTint({t.r * PRESSED_SHADE, t.g * PRESSED_SHADE, t.b * PRESSED_SHADE, t.a});
    } else {
        // Restores the saved tint; dividing by the shade could drift.
        Owner().SetTint(mTintBeforePress);
    }
}

void Button::OnTap(const PointerEvent&) {
    Click();
}

}  // namespace platform
