#include "platform/Button.h"

namespace platform {

void Button::AddListener(std::function<void()> listener) {
    if (listener) {
        mListeners.push_back(std::move(listener));
    }
}

void Button::RemoveAllListeners() { mListeners.clear(); }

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

void Button::OnTap(const PointerEvent&) { Click(); }

}  // namespace platform
