#pragma once

#include <functional>
#include <utility>

#include "platform/DriverTypes.h"
#include "platform/elements/Component.h"

namespace platform {

// Marks an element as a screen for the keyboard: a full screen, a dialog, an
// advertisement, a cover. The topmost shown scope (in drawing order) takes
// every key; nothing below it sees one. Its focus stops are the focusable
// elements inside it, outside any scope nested in it. A scope may take keys
// itself before the focus moves (the table's hand) and may take the back key
// (an advertisement); one that does not leaves the back key to the screen
// stack's own check.
class KeyScope final : public Component {
public:
    using Component::Component;

    // Offered each key first; true when it was taken.
    void SetKeyHandler(std::function<bool(GameKey)> handler) { mKeyHandler = std::move(handler); }
    // While set, the back key goes here and nowhere else.
    void SetBackHandler(std::function<void()> handler) { mBackHandler = std::move(handler); }

    bool OfferKey(GameKey key) const {
        const auto handler = mKeyHandler;  // it may take the scope away
        return handler && handler(key);
    }
    // Runs the back handler; false when the scope leaves the back key alone.
    bool TakeBack() const {
        if (!mBackHandler) {
            return false;
        }
        const auto handler = mBackHandler;  // it may take the scope away
        handler();
        return true;
    }

private:
    std::function<bool(GameKey)> mKeyHandler;
    std::function<void()> mBackHandler;
};

}  // namespace platform
