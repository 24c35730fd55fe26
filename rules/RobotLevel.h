#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Playing {

// How well a robot plays: EASY lays any card that fits, NORMAL follows the
// table's robot rule (the game as it always was), HARD thinks ahead.
enum class RobotLevel : std::int32_t { EASY = 0, NORMAL = 1, HARD = 2 };

class RobotLevelExtension {
public:
    // "Easy", "Normal", "Hard".
    static std::string GetName(RobotLevel level);
    // "easy", "normal" or "hard" (any case); none for anything else.
    static std::optional<RobotLevel> Parse(std::string_view text);
    // The kept value of a level (its enumeration value); an unknown number is NORMAL.
    static RobotLevel FromInt(std::int32_t value);
    static constexpr std::int32_t ToInt(RobotLevel level) { return static_cast<std::int32_t>(level); }
};

}  // namespace Playing
