/*
 * Gives a button element one replaceable action: the listener registered at construction reads
 * ActionOnClick at each tap, so owners can swap or clear it without touching the button again.
 */
#include "presentation/SimpleButtonController.h"

#include "platform/Elements.h"
#include "platform/Widgets.h"

namespace Game {

SimpleButtonController::SimpleButtonController(platform::Element& owner) : platform::Component(owner) {
    // The parts are looked up once, here, so a label added later is not picked up and SetText then
    // does nothing.
    if (platform::Element* label = owner.FindChild("Text")) {
        Text_ = label->GetComponent<platform::Text>();
    }
    Button_ = owner.GetComponent<platform::Button>();
    Image_ = owner.GetComponent<platform::Image>();
    if (Button_ != nullptr) {
        Button_->RemoveAllListeners();
        // The listener captures this component, which must therefore outlive the button's use of
        // it.
        Button_->AddListener([this] {
            if (ActionOnClick) {
                const auto action = ActionOnClick;  // the action may replace itself
                action();
            }
        });
    }
}

SimpleButtonController& SimpleButtonController::SetText(const std::string& value) {
    if (Text_ != nullptr) {
        Text_->SetText(value);
    }
    return *this;
}

SimpleButtonController& SimpleButtonController::SetBackground(
    const std::optional<platform::Sprite>& background) {
    if (Image_ != nullptr && background) {
        Image_->SetSprite(*background);
    }
    return *this;
}

SimpleButtonController& SimpleButtonController::Show(bool activate) {
    Owner().SetActive(activate);
    return *this;
}

}  // namespace Game
