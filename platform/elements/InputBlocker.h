#pragma once

#include "platform/elements/Component.h"

namespace platform {

// A cover that swallows pointer input over its rectangle, so nothing beneath
// it can be pressed (a modal backdrop, a loading screen). Blocking can be
// switched off without hiding the cover.
class InputBlocker final : public Component {
public:
    using Component::Component;

    bool Blocking() const { return mBlocking; }
    void SetBlocking(bool blocking) { mBlocking = blocking; }

    bool ReceivesPointer() const override { return mBlocking; }

private:
    bool mBlocking = true;
};

}  // namespace platform
