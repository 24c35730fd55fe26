#pragma once

#include <string>

namespace Game {

// The stored speed choice: "s", "m" or "f".
class GameSpeedPrefController {
public:
    static inline const std::string preKeySpeed = "GameSpeed";
    static inline const std::string Slow = "s";
    static inline const std::string Medium = "m";
    static inline const std::string Fast = "f";

    static std::string GetSpeedValue();
    static void SetSpeed(const std::string& newValue);
};

// The speed value of a choice: slow 1.0, medium 0.6, fast 0.3.
class GameSpeeds {
public:
    static constexpr float _slow = 1.0f;
    static constexpr float _medium = 0.6f;
    static constexpr float _fast = 0.3f;

    // The stored choice's value; anything but "s" or "f" counts as medium.
    static float Speed();
    static float SpeedOf(const std::string& choice);
};

}  // namespace Game
