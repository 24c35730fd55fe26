#pragma once

#include <array>

#include "common/core/RandomStream.h"
#include "rules/CardSet.h"
#include "rules/SeatView.h"

namespace Playing {

// Deals the cards a seat cannot see (neither in its hand nor on the piles) to
// the other seats, as many as each holds, and never gives a seat a card its
// passes showed it lacks: one of the rounds the seat could be in.
class HiddenHandSampler {
public:
    // Hands by seat value; the viewing seat keeps its own.
    static std::array<CardSet, 4> Sample(const SeatView& view, Game::RandomStream& random);

private:
    // Tries a deal that keeps every seat's lacks; false when it ran into a
    // card no seat with room may take (the caller tries again).
    static bool TryDeal(const SeatView& view, Game::RandomStream& random, bool keepLacks,
                        std::array<CardSet, 4>& hands);
};

}  // namespace Playing
