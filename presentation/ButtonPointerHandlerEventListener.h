#pragma once

#include <functional>

#include "platform/Elements.h"

namespace Game {

// Sits beside a Button and reports the pointer entering (a press begins) and
// leaving (released or slid off) it; the button keeps its own highlight.
class ButtonPointerHandlerEventListener : public platform::Component {
public:
    using platform::Component::Component;

    std::function<void()> ActionOnPointerEnter;
    std::function<void()> ActionOnPointerExit;

    void OnPointerEnter(const platform::PointerEvent& event) override;
    void OnPointerExit(const platform::PointerEvent& event) override;
};

}  // namespace Game
