/*
 * Converts between a number of rounds and its TotalRounds value; the two switches mirror each
 * other, so 3, 4 and 5 survive a round trip, while 7 becomes INFINITE and comes back as -1.
 */
#include "rules/TotalRounds.h"

namespace Playing {

TotalRounds TotalRoundExtension::GetTotalRound(std::int32_t count) {
    switch (count) {
        case 3:
            return TotalRounds::THREE;
        case 4:
            return TotalRounds::FOUR;
        case 5:
            return TotalRounds::FIVE;
        default:
            return TotalRounds::INFINITE;
    }
}

std::int32_t TotalRoundExtension::GetTotalRoundValue(TotalRounds rounds) {
    switch (rounds) {
        case TotalRounds::THREE:
            return 3;
        case TotalRounds::FOUR:
            return 4;
        case TotalRounds::FIVE:
            return 5;
        default:
            return -1;
    }
}

}  // namespace Playing
