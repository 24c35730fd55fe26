#pragma once

#include <cstdint>

namespace Playing {

enum class TotalRounds : std::int32_t { THREE = 0, FOUR = 1, FIVE = 2, INFINITE = 3 };

class TotalRoundExtension {
public:
    // 3, 4, 5 -> THREE, FOUR, FIVE; any other count -> INFINITE.
    static TotalRounds GetTotalRound(std::int32_t count);
    // 3, 4, 5 for THREE, FOUR, FIVE; -1 for INFINITE and any other value.
    static std::int32_t GetTotalRoundValue(TotalRounds rounds);
};

}  // namespace Playing
