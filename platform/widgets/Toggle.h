#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/elements/Component.h"
#include "platform/elements/ElementRef.h"

namespace platform {

class ToggleGroup;

// An on/off switch. A tap flips it (in a group: turns it on, and the group
// turns the others off). Its "on" graphic (an element shown while on) and
// "off" graphic (shown while off) are optional.
class Toggle final : public Component {
public:
    using Component::Component;
    ~Toggle() override;

    bool IsOn() const { return mIsOn; }
    // Changes the state and, if it changed, raises the value-changed listeners.
    void SetIsOn(bool isOn);
    // Changes the state without raising anything (the group still keeps its
    // members exclusive, silently).
    void SetIsOnWithoutNotify(bool isOn);

    void AddValueChangedListener(std::function<void(bool)> listener);
    void RemoveAllListeners();

    bool Interactable() const { return mInteractable; }
    void SetInteractable(bool interactable);

    ToggleGroup* Group() const { return mGroup; }
    // Joins a group (leaving the old one); null leaves any group.
    void SetGroup(ToggleGroup* group);

    void SetOnGraphic(Element* graphic);
    void SetOffGraphic(Element* graphic);

    bool ReceivesPointer() const override { return true; }
    void OnTap(const PointerEvent& event) override;
    bool TakesFocus() const override { return mInteractable; }
    // Enter or Space: what a tap does.
    void OnKeyPress() override { OnTap({}); }

private:
    friend class ToggleGroup;
    void Set(bool isOn, bool notify);
    void ShowState() const;

    bool mIsOn = false;
    bool mInteractable = true;
    ToggleGroup* mGroup = nullptr;
    ElementRef mOnGraphic;
    ElementRef mOffGraphic;
    std::vector<std::function<void(bool)>> mListeners;
};

}  // namespace platform
