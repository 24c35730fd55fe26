#pragma once

#include <array>

#include "rules/CardSet.h"
#include "rules/SeatIndex.h"

namespace Playing {

// What one seat knows of a round, and all a thinking robot is given: its own
// hand, the cards on the piles, how many cards each seat holds, and the cards
// each seat showed it lacks by passing (a seat passes only when nothing it
// holds fits). Nothing else of the other hands.
struct SeatView {
    SeatIndex seat = SeatIndex::BottomSeatIndex;
    CardSet hand;
    CardSet laid;
    std::array<int, 4> handSizes{};  // by seat value
    std::array<CardSet, 4> lacks;    // by seat value
};

}  // namespace Playing
