#pragma once

#include <cstdint>
#include <string>

namespace platform {
class PreferenceStore;
}

namespace Game {

// The one place that names every kept setting and statistic with its default.
// All operations are class-wide and go to the store of the running app (its
// services install it for as long as they live, StoreScope); with no store
// installed, reads give their defaults and writes are dropped.
class LocalDataPreferenceManager {
public:
    static void SetStore(platform::PreferenceStore* store);
    static platform::PreferenceStore* Store();
    // Installs a store while it lives.
    class StoreScope {
    public:
        explicit StoreScope(platform::PreferenceStore& store);
        ~StoreScope();
        StoreScope(const StoreScope&) = delete;
        StoreScope& operator=(const StoreScope&) = delete;

    private:
        platform::PreferenceStore* mStore;
    };

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetInt(const std::string& key, std::int32_t value);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue);
    // Booleans are kept as integers: 1 is true, anything else false.
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue);

    static inline const std::string KeyUserName = "UserName";
    static inline const std::string KeyGamesPlayed = "GamesPlayed";
    static inline const std::string KeyGamesWon = "GamesWon";
    static inline const std::string KeyLevel = "Level";
    static inline const std::string KeyAutoPass = "AutoPass";
    static inline const std::string KeyShowHints = "ShowHints";
    static inline const std::string KeySounds = "Sounds";
    static inline const std::string KeyVibration = "Vibration";
    static inline const std::string KeyNotification = "Notification";
    static inline const std::string KeyTermOfServicesAccepted = "TermOfServicesAccepted";
    static inline const std::string KeyNameEnterFirstTime = "NameEnterdFirstTime";
    static inline const std::string KeyIsRated = "IsRated";
    static inline const std::string KeyFourColorDeck = "FourColorDeck";
    // The robots' level last chosen for a custom table: 0 easy, 1 normal, 2 hard.
    static inline const std::string KeyRobotLevel = "RobotLevel";
    // Games played and won against robots of one level, by the level's name
    // ("Easy", "Normal", "Hard"): "GamesPlayedHard", "GamesWonEasy", ...
    static std::string KeyGamesPlayedAtLevel(const std::string& level) { return KeyGamesPlayed + level; }
    static std::string KeyGamesWonAtLevel(const std::string& level) { return KeyGamesWon + level; }

    static inline const std::string default_UserName = "Guest";
    static constexpr std::int32_t default_GamesPlayed = 0;
    static constexpr std::int32_t default_GamesWon = 0;
    static constexpr float default_Level = 1.0f;
    static constexpr bool default_AutoPass = true;
    static constexpr bool default_ShowHints = true;
    static constexpr bool default_Sounds = true;
    static constexpr bool default_Vibration = true;
    static constexpr bool default_Notification = true;
    static constexpr bool default_FourColorDeck = false;
    static constexpr std::int32_t default_RobotLevel = 1;
    static constexpr bool default_TermOfServiceAccepted = false;
    static constexpr bool default_NameAddedFirstTime = false;
    static constexpr bool default_IsRated = false;
};

}  // namespace Game
