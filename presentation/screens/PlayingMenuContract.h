#pragma once

#include <functional>
#include <string>

namespace Game {
class DailyNotificationManager;
}

namespace Game::Dialog {

// The in-game menu as the table sees it. The menu's side keeps the settings:
// it shows the stored values (InitWithStoredSettings) and, for each change the
// player makes, raises the table's action and then stores the new value
// (the ...Changed calls). The table's actions only apply the change at the
// table, from the value given; it sets them when it opens the menu. Init sets
// the toggles without raising anything.
class IPlayingMenu {
public:
    virtual ~IPlayingMenu() = default;

    virtual void Init(bool autoPass, bool showHints, bool sounds, bool vibration, bool notification,
                      const std::string& tableColor, const std::string& speed) = 0;
    // The four-colour deck's switch, set like the others without raising its action.
    virtual void InitFourColorDeck(bool isOn) = 0;

    // Shows the stored settings: Init and InitFourColorDeck with the kept values.
    void InitWithStoredSettings();

    // A change from the menu's side: the table's action (a missing one is
    // skipped), then the setting stored.
    void AutoPassChanged(bool on);
    void ShowHintsChanged(bool on);
    void SoundsChanged(bool on);
    void VibrationsChanged(bool on);
    // Stored, then the daily reminders set up again (they read the stored value).
    void NotificationChanged(bool on);
    void SpeedChanged(const std::string& speed);
    void BackGroundChanged(const std::string& color);
    void FourColorDeckChanged(bool on);

    // The reminders the notification switch sets up again; none: there are none.
    void SetReminders(DailyNotificationManager* reminders) { mReminders = reminders; }

    std::function<void()> ActionLeaveButtonClicked;
    std::function<void(bool)> ActionToggleAutoPassChanged;
    std::function<void(bool)> ActionToggleShowHintsChanged;
    std::function<void(bool)> ActionToggleSoundsChanged;
    std::function<void(bool)> ActionToggleVibrationsChanged;
    std::function<void(bool)> ActionToggleNotificationChanged;
    std::function<void(const std::string&)> ActionSpeedChanged;
    std::function<void(const std::string&)> ActionBackGroundChanged;
    std::function<void(bool)> ActionToggleFourColorDeckChanged;

private:
    DailyNotificationManager* mReminders = nullptr;
};

}  // namespace Game::Dialog
