/*
 * Keeps the player's speed choice as a short string in the preferences and turns it into a number
 * on each request, so a new choice counts from the next call to Speed.
 */
#include "settings/GameSpeed.h"

#include "settings/LocalDataPreferenceManager.h"

namespace Game {

std::string GameSpeedPrefController::GetSpeedValue() {
    return LocalDataPreferenceManager::GetString(preKeySpeed, Medium);
}

void GameSpeedPrefController::SetSpeed(const std::string& newValue) {
    LocalDataPreferenceManager::SetString(preKeySpeed, newValue);
}

float GameSpeeds::Speed() {
    return SpeedOf(GameSpeedPrefController::GetSpeedValue());
}

float GameSpeeds::SpeedOf(const std::string& choice) {
    if (choice == GameSpeedPrefController::Slow) {
        return _slow;
    }
    if (choice == GameSpeedPrefController::Fast) {
        return _fast;
    }
    // Unknown stored text lands here too.
    return _medium;
}

}  // namespace Game
