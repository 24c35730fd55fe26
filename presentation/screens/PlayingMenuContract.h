#pragma once

#include <functional>
#include <string>

namespace Game::Dialog {

// The in-game menu as the table sees it: it stores nothing itself and reports
// every change through these actions, which the table sets when it opens the
// menu. Its toggles are set by Init without raising the actions.
class IPlayingMenu {
public:
    virtual ~IPlayingMenu() = default;

    virtual void Init(bool autoPass, bool showHints, bool sounds, bool vibration, bool notification,
                      const std::string& tableColor, const std::string& speed) = 0;

    std::function<void()> ActionLeaveButtonClicked;
    std::function<void(bool)> ActionToggleAutoPassChanged;
    std::function<void(bool)> ActionToggleShowHintsChanged;
    std::function<void(bool)> ActionToggleSoundsChanged;
    std::function<void(bool)> ActionToggleVibrationsChanged;
    std::function<void(bool)> ActionToggleNotificationChanged;
    std::function<void(const std::string&)> ActionSpeedChanged;
    std::function<void(const std::string&)> ActionBackGroundChanged;

    // The four-colour deck's switch, set like the others without raising its action.
    virtual void InitFourColorDeck(bool isOn) = 0;
    std::function<void(bool)> ActionToggleFourColorDeckChanged;
};

}  // namespace Game::Dialog
