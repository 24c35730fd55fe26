#pragma once

#include <functional>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/elements/Component.h"

namespace platform {

// A tappable element: a tap raises its click listeners, in the order they were
// added. While pressed (the pointer down on it) the element is drawn shaded.
// A button that is not interactable still covers what lies beneath it but
// ignores taps and is not shaded.
class Button final : public Component {
public:
    using Component::Component;

    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return mListeners.size(); }

    bool Interactable() const { return mInteractable; }
    void SetInteractable(bool interactable);

    // Raises the click as a tap would (nothing when not interactable).
    void Click();

    // Whether the keyboard focus stops here (while interactable); a catcher
    // of taps that draws nothing (a tap-anywhere-to-close cover) takes none.
    bool Focusable() const { return mFocusable; }
    void SetFocusable(bool focusable) { mFocusable = focusable; }

    static constexpr float PRESSED_SHADE = 0.8f;
    bool IsPressed() const { return mPressed; }

    bool ReceivesPointer() const override { return true; }
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnTap(const PointerEvent& event) override;
    bool TakesFocus() const override { return mInteractable && mFocusable; }
    void OnKeyPress() override { Click(); }

private:
    void SetPressed(bool pressed);

    std::vector<std::function<void()>> mListeners;
    bool mInteractable = true;
    bool mFocusable = true;
    bool mPressed = false;
    Color mTintBeforePress;
};

}  // namespace platform
