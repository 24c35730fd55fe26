#pragma once

#include <string>

#include "platform/Elements.h"
#include "platform/Routines.h"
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
// A cue (what to do next) shows in the same strip, silently: it is no wrong move.
class PlayingSnackbarNotificationHandler final : public platform::Component {
public:
    static constexpr float SHOW_TIME = TableTimings::SNACKBAR_TIME;
    static constexpr float CLOSE_ROOM = 72.0f;  // the close button's part of the bar

    PlayingSnackbarNotificationHandler(platform::Element& owner, Game::Sounds::MySoundManager& sounds);

    void Show(const std::string& message);
    void ShowCue(const std::string& message);
    void Hide();
    bool IsShown() const;
    std::string Message() const;

private:
    void Display(const std::string& message);

    Game::Sounds::MySoundManager& mSounds;
    platform::Text* mTextMessage = nullptr;
    platform::RoutineId mAutoHide = 0;
};

}  // namespace Playing
