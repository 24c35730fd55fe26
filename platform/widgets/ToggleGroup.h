#pragma once

#include <vector>

#include "platform/elements/Component.h"

namespace platform {

class Toggle;

// Keeps its toggles exclusive: at most one is on. Unless switching off is
// allowed, tapping the toggle that is on leaves it on.
class ToggleGroup final : public Component {
public:
    using Component::Component;
    ~ToggleGroup() override;

    bool AllowSwitchOff() const { return mAllowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { mAllowSwitchOff = allow; }

    const std::vector<Toggle*>& Toggles() const { return mToggles; }
    // The toggle that is on, or null.
    Toggle* ActiveToggle() const;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // `toggle` was turned on: turn the others off.
    void OnToggleOn(Toggle& toggle, bool notify);

    std::vector<Toggle*> mToggles;
    bool mAllowSwitchOff = false;
};

}  // namespace platform
