/*
 * Carries settings between the menu and their stores in both directions. Kept values go out
 * through Init and InitFourColorDeck, the toggles each with a default. A change comes back through
 * one of the Changed calls, which runs the table's action before writing the setting, so an action
 * that read the store would still find the old value.
 */
#include "presentation/screens/PlayingMenuContract.h"

#include "common/core/ActionExtension.h"
#include "services/DailyNotificationManager.h"
#include "settings/GameSpeed.h"
#include "settings/LocalDataPreferenceManager.h"
#include "settings/ScreenBackground.h"

namespace Game::Dialog {

namespace {

using Prefs = LocalDataPreferenceManager;

// T is deduced for the bool actions, but string callers must name const std::string& themselves:
// the action would give that type and the argument plain std::string, and the two deductions would
// conflict.
template <class T>
void Raise(const std::function<void(T)>& action, T value) {
    ActionExtension::Run(action, value);
}

}  // namespace

void IPlayingMenu::InitWithStoredSettings() {
    // The five bools are matched by position alone, so swapping two of them would still compile
    // and show the wrong toggles.
    Init(Prefs::GetBool(Prefs::KeyAutoPass, Prefs::default_AutoPass),
         Prefs::GetBool(Prefs::KeyShowHints, Prefs::default_ShowHints),
         Prefs::GetBool(Prefs::KeySounds, Prefs::default_Sounds),
         Prefs::GetBool(Prefs::KeyVibration, Prefs::default_Vibration),
         Prefs::GetBool(Prefs::KeyNotification, Prefs::default_Notification),
         ScreenBackgroundPreferenceManager::GetTableColor(), GameSpeedPrefController::GetSpeedValue());
    InitFourColorDeck(Prefs::GetBool(Prefs::KeyFourColorDeck, Prefs::default_FourColorDeck));
}

void IPlayingMenu::AutoPassChanged(bool on) {
    Raise(ActionToggleAutoPassChanged, on);
    Prefs::SetBool(Prefs::KeyAutoPass, on);
}

void IPlayingMenu::ShowHintsChanged(bool on) {
    Raise(ActionToggleShowHintsChanged, on);
    Prefs::SetBool(Prefs::KeyShowHints, on);
}

void IPlayingMenu::SoundsChanged(bool on) {
    Raise(ActionToggleSoundsChanged, on);
    Prefs::SetBool(Prefs::KeySounds, on);
}

void IPlayingMenu::VibrationsChanged(bool on) {
    Raise(ActionToggleVibrationsChanged, on);
    Prefs::SetBool(Prefs::KeyVibration, on);
}

void IPlayingMenu::NotificationChanged(bool on) {
    Raise(ActionToggleNotificationChanged, on);
    Prefs::SetBool(Prefs::KeyNotification, on);
    // Null until SetReminders is given a manager; the switch is then stored and nothing more
    // happens.
    if (mReminders != nullptr) {
        mReminders->InitNotificationChannnel();
    }
}

void IPlayingMenu::SpeedChanged(const std::string& speed) {
    Raise<const std::string&>(ActionSpeedChanged, speed);
    GameSpeedPrefController::SetSpeed(speed);
}

void IPlayingMenu::BackGroundChanged(const std::string& color) {
    Raise<const std::string&>(ActionBackGroundChanged, color);
    ScreenBackgroundPreferenceManager::ChangeTableTo(color);
}

void IPlayingMenu::FourColorDeckChanged(bool on) {
    Raise(ActionToggleFourColorDeckChanged, on);
    Prefs::SetBool(Prefs::KeyFourColorDeck, on);
}

}  // namespace Game::Dialog
