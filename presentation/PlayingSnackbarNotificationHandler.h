#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/RoutineScheduler.h"
#include "presentation/TableTimings.h"

namespace platform {
class Text;
}

namespace Game::Sounds {
class MySoundManager;
}

namespace Playing {

// A short-lived message strip for refusals and automatic actions: it buzzes,
// plays the wrong-move sound and hides itself 3 s after the latest message.
class PlayingSnackbarNotificationHandler final : public platform::Component {
public:
    static constexpr float SHOW_TIME = TableTimings::SNACKBAR_TIME;
    static constexpr float CLOSE_ROOM = 72.0f;  // the close button's part of the bar

    PlayingSnackbarNotificationHandler(platform::Element& owner, Game::Sounds::MySoundManager& sounds);

    void Show(const std::string& message);
    void Hide();
    bool IsShown() const;
    std::string Message() const;

private:
    Game::Sounds::MySoundManager& mSounds;
    platform::Text* mTextMessage = nullptr;
    platform::RoutineId mAutoHide = 0;
};

}  // namespace Playing
