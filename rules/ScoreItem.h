#pragma once

#include <cstdint>
#include <string>

#include "rules/SeatIndex.h"

namespace Playing {

// One finished round's points per seat.
struct ScoreItem {
    std::int32_t RoundNumber = 0;
    std::int32_t UserPointBottom = 0;
    std::int32_t UserPointLeft = 0;
    std::int32_t UserPointRight = 0;
    std::int32_t UserPointTop = 0;

    ScoreItem() = default;
    // Note the order: round, Bottom, Left, Top, Right.
    ScoreItem(std::int32_t round, std::int32_t bottom, std::int32_t left, std::int32_t top,
              std::int32_t right)
        : RoundNumber(round),
          UserPointBottom(bottom),
          UserPointLeft(left),
          UserPointRight(right),
          UserPointTop(top) {}

    // The seat's points; 0 for a value outside the four seats.
    std::int32_t GetPointBySeat(SeatIndex seat) const;
};

// One seat's total.
struct UserPointsItem {
    SeatIndex Seat = SeatIndex::BottomSeatIndex;
    std::int32_t Points = 0;

    std::string ToString() const;
};

// One seat in the ranking.
struct WinnerDataModel {
    SeatIndex Seat = SeatIndex::BottomSeatIndex;
    std::int32_t TotalPoints = 0;

    std::string ToString() const;
};

}  // namespace Playing
