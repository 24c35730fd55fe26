#pragma once

#include <string>

#include "platform/Elements.h"

namespace platform {
class Text;
}

namespace Playing {

// The banner that tells the human it is their turn ("Your turn", "No matching card.").
class PlayingUserTurnIndicatorController final : public platform::Component {
public:
    explicit PlayingUserTurnIndicatorController(platform::Element& owner);

    void Show(const std::string& message);
    void Hide();
    bool IsShown() const;

private:
    platform::Text* mTextMessage = nullptr;
};

}  // namespace Playing
