#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Playing {

enum class SeatIndex : std::int32_t {
    BottomSeatIndex = 0,
    LeftSeatIndex = 1,
    TopSeatIndex = 2,
    RightSeatIndex = 3
};

// The four seats in turn order, starting with the human.
inline constexpr std::array<SeatIndex, 4> ALL_SEATS = {SeatIndex::BottomSeatIndex, SeatIndex::LeftSeatIndex,
                                                       SeatIndex::TopSeatIndex, SeatIndex::RightSeatIndex};

class SeatIndexExtension {
public:
    // Bottom -> Left -> Top -> Right -> Bottom; anything else -> Bottom.
    static SeatIndex GetNextTurn(SeatIndex seat);
    // 1, 2, 3 give that seat; every other number gives Bottom.
    static SeatIndex GetIntToSeatIndex(std::int32_t value);
    // Each seat with equal chance; the argument is not used.
    static SeatIndex GetRandom(SeatIndex ignored);
    // The enumeration name, e.g. "BottomSeatIndex".
    static std::string GetName(SeatIndex seat);
};

}  // namespace Playing
