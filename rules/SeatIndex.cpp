/*
 * Steps, converts, draws and names seats, with no state of its own. Numbers outside the four seats
 * are tolerated: the conversions turn them into Bottom, and the name becomes the bare number.
 */
#include "rules/SeatIndex.h"

#include <vector>

#include "common/core/ListExtensions.h"

namespace Playing {

SeatIndex SeatIndexExtension::GetNextTurn(SeatIndex seat) {
    static constexpr std::array<std::int32_t, 4> NEXT = {1, 2, 3, 0};
    const auto value = static_cast<std::int32_t>(seat);
    // The enumeration can hold any 32-bit number, so the range is checked before it indexes NEXT.
    if (value < 0 || value > 3) {
        return SeatIndex::BottomSeatIndex;
    }
    return static_cast<SeatIndex>(NEXT[static_cast<std::size_t>(value)]);
}

SeatIndex SeatIndexExtension::GetIntToSeatIndex(std::int32_t value) {
    // 0 needs no case of its own, since Bottom is the fallback as well as the seat numbered 0.
    return (value >= 1 && value <= 3) ? static_cast<SeatIndex>(value) : SeatIndex::BottomSeatIndex;
}

SeatIndex SeatIndexExtension::GetRandom(SeatIndex) {
    std::vector<SeatIndex> seats = {SeatIndex::BottomSeatIndex, SeatIndex::LeftSeatIndex,
                                    SeatIndex::RightSeatIndex, SeatIndex::TopSeatIndex};
    // The listed order does not matter, as the whole list is shuffled before its front is taken.
    Game::ListExtensions::Shuffle(seats);
    return seats.front();
}

std::string SeatIndexExtension::GetName(SeatIndex seat) {
    switch (seat) {
        case SeatIndex::BottomSeatIndex:
            return "BottomSeatIndex";
        case SeatIndex::LeftSeatIndex:
            return "LeftSeatIndex";
        case SeatIndex::TopSeatIndex:
            return "TopSeatIndex";
        case SeatIndex::RightSeatIndex:
            return "RightSeatIndex";
    }
    return std::to_string(static_cast<std::int32_t>(seat));
}

}  // namespace Playing
