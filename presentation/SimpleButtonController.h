#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/Elements.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace Game {

// A text button with one click action: its label is the Text of a child named
// "Text" (optional), its background the element's Image (optional).
class SimpleButtonController : public platform::Component {
public:
    // Replaces any earlier click handler of the button with one that runs ActionOnClick.
    explicit SimpleButtonController(platform::Element& owner);

    SimpleButtonController& SetText(const std::string& value);
    // A missing background keeps the current image.
    SimpleButtonController& SetBackground(const std::optional<platform::Sprite>& background);
    SimpleButtonController& Show(bool activate);

    std::function<void()> ActionOnClick;

private:
    platform::Text* Text_ = nullptr;
    platform::Button* Button_ = nullptr;
    platform::Image* Image_ = nullptr;
};

}  // namespace Game
