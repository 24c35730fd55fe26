#pragma once

#include <functional>

#include "platform/Elements.h"

namespace Game {

// Turns two taps on a card less than 0.3 s apart into a double tap carrying
// the card's hand index. Switched off, it receives no taps at all.
class DoubleClickEventListener final : public platform::Component {
public:
    static constexpr float TIME_DELAY = 0.3f;

    using Component::Component;

    std::function<void(int)> OnDoubleClick;
    int CardIndex = -1;
    double CurrentClickTime = -1.0;  // game seconds of the last unpaired tap; -1 for none

    void SetIndex(int newIndex) { CardIndex = newIndex; }
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }

    bool ReceivesPointer() const override { return mEnabled; }
    void OnTap(const platform::PointerEvent& event) override;

private:
    bool mEnabled = false;
};

}  // namespace Game
