/*
 * Turns robot levels into names and back from text or numbers; both lookups walk LEVELS, so a
 * level left out of it could be neither parsed nor restored.
 */
#include "rules/RobotLevel.h"

#include <array>
#include <cctype>

namespace Playing {

namespace {

constexpr std::array<RobotLevel, 3> LEVELS = {RobotLevel::EASY, RobotLevel::NORMAL, RobotLevel::HARD};

// Equal sizes are required first, so "har" does not match "Hard" and one index serves both texts.
bool SameLetters(std::string_view text, std::string_view name) {
    if (text.size() != name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string RobotLevelExtension::GetName(RobotLevel level) {
    switch (level) {
        case RobotLevel::EASY:
            return "Easy";
        case RobotLevel::HARD:
            return "Hard";
        case RobotLevel::NORMAL:
            break;
    }
    return "Normal";
}

std::optional<RobotLevel> RobotLevelExtension::Parse(std::string_view text) {
    for (RobotLevel level : LEVELS) {
        // The accepted words are GetName's own, so renaming a level also changes what parses.
        if (SameLetters(text, GetName(level))) {
            return level;
        }
    }
    return std::nullopt;
}

// Matching against the list instead of casting keeps a number such as 7 from becoming a level
// without a name.
RobotLevel RobotLevelExtension::FromInt(std::int32_t value) {
    for (RobotLevel level : LEVELS) {
        if (ToInt(level) == value) {
            return level;
        }
    }
    return RobotLevel::NORMAL;
}

}  // namespace Playing
