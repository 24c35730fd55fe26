#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace platform {

// A tappable element: a tap raises its click listeners, in the order they were
// added. A button that is not interactable still covers what lies beneath it
// but ignores taps.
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

    bool ReceivesPointer() const override { return true; }
    void OnTap(const PointerEvent& event) override;

private:
    std::vector<std::function<void()>> mListeners;
    bool mInteractable = true;
};

}  // namespace platform
