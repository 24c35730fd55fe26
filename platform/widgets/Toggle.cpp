/*
 * Switches a toggle on or off and keeps its group exclusive. Taps and both public setters end in
 * Set, which updates the state and graphics, lets the group turn the other members off, and raises
 * listeners last. Toggle and group hold plain pointers to each other, so each destructor unlinks
 * the other side and either may go first.
 */
#include "platform/widgets/Toggle.h"

#include <algorithm>

#include "platform/elements/Element.h"
#include "platform/widgets/ToggleGroup.h"

namespace platform {

Toggle::~Toggle() {
    SetGroup(nullptr);
}

void Toggle::SetIsOn(bool isOn) {
    Set(isOn, true);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    Set(isOn, false);
}

void Toggle::Set(bool isOn, bool notify) {
    // Setting the present state again does nothing, so listeners hear real changes only.
    if (mIsOn == isOn) {
        return;
    }
    mIsOn = isOn;
    ShowState();
    MarkChanged();
    // The group acts before this toggle's listeners: with A on, turning B on tells A's listeners
    // false, then B's true.
    if (isOn && mGroup != nullptr) {
        mGroup->OnToggleOn(*this, notify);
    }
    if (notify) {
        // Iterates over a copy, because a listener may add or remove listeners while it runs.
        const auto listeners = mListeners;
        for (const auto& listener : listeners) {
            listener(isOn);
        }
    }
}

void Toggle::AddValueChangedListener(std::function<void(bool)> listener) {
    if (listener) {
        mListeners.push_back(std::move(listener));
    }
}

void Toggle::RemoveAllListeners() {
    mListeners.clear();
}

void Toggle::SetInteractable(bool interactable) {
    mInteractable = interactable;
    MarkChanged();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (mGroup == group) {
        return;
    }
    if (mGroup != nullptr) {
        mGroup->Unregister(*this);
    }
    mGroup = group;
    if (mGroup != nullptr) {
        mGroup->Register(*this);
        // A toggle that joins while on wins over the member already on, without notification.
        if (mIsOn) {
            mGroup->OnToggleOn(*this, false);
        }
    }
}

void Toggle::SetOnGraphic(Element* graphic) {
    mOnGraphic = graphic != nullptr ? graphic->Ref() : ElementRef();
    ShowState();
}

void Toggle::SetOffGraphic(Element* graphic) {
    mOffGraphic = graphic != nullptr ? graphic->Ref() : ElementRef();
    ShowState();
}

void Toggle::ShowState() const {
    if (Element* on = mOnGraphic.Get()) {
        on->SetActive(mIsOn);
    }
    if (Element* off = mOffGraphic.Get()) {
        off->SetActive(!mIsOn);
    }
}

void Toggle::OnTap(const PointerEvent&) {
    if (!mInteractable) {
        return;
    }
    if (mIsOn && mGroup != nullptr && !mGroup->AllowSwitchOff()) {
        return;  // the chosen one of a group stays chosen
    }
    SetIsOn(!mIsOn);
}

// ------------------------------------------------------------ ToggleGroup

ToggleGroup::~ToggleGroup() {
    // Clears the pointers directly: SetGroup would erase from mToggles during this loop.
    for (Toggle* toggle : mToggles) {
        toggle->mGroup = nullptr;
    }
}

Toggle* ToggleGroup::ActiveToggle() const {
    const auto it = std::find_if(mToggles.begin(), mToggles.end(), [](const Toggle* t) { return t->IsOn(); });
    return it == mToggles.end() ? nullptr : *it;
}

void ToggleGroup::Register(Toggle& toggle) {
    mToggles.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(mToggles, &toggle);
}

void ToggleGroup::OnToggleOn(Toggle& toggle, bool notify) {
    // A copy, since listeners raised by Set may make toggles join or leave.
    const auto members = mToggles;
    for (Toggle* other : members) {
        if (other != &toggle && other->IsOn()) {
            other->Set(false, notify);
        }
    }
}

}  // namespace platform
