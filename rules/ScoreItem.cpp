/*
 * Looks up a round's points by seat and writes seat totals as text for log lines, naming seats
 * through SeatIndexExtension.
 */
#include "rules/ScoreItem.h"

namespace Playing {

std::int32_t ScoreItem::GetPointBySeat(SeatIndex seat) const {
    switch (seat) {
        case SeatIndex::BottomSeatIndex:
            return UserPointBottom;
        case SeatIndex::LeftSeatIndex:
            return UserPointLeft;
        case SeatIndex::TopSeatIndex:
            return UserPointTop;
        case SeatIndex::RightSeatIndex:
            return UserPointRight;
    }
    // Reached only by a number cast to SeatIndex that is none of the four seats; the switch covers
    // all the named ones.
    return 0;
}

std::string UserPointsItem::ToString() const {
    return "UserPointsItem{seatIndex=" + SeatIndexExtension::GetName(Seat) +
           ", points=" + std::to_string(Points) + "}";
}

std::string WinnerDataModel::ToString() const {
    return "{seat=" + SeatIndexExtension::GetName(Seat) + ", totalPoints=" + std::to_string(TotalPoints) +
           "}";
}

}  // namespace Playing
