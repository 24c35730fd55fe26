#pragma once

#include <cstdint>
#include <optional>

#include "common/core/RandomStream.h"
#include "rules/Card.h"
#include "rules/SeatView.h"

namespace Playing {

// The hard robot: it sees only what its seat sees (SeatView). Between the
// cards it may lay it decides by looking ahead: it deals the unseen cards to
// the other seats in ways consistent with the piles and the passes, plays each
// candidate and then the round out by the robot rule, and lays the card that
// left it the fewest points against the others. The work is a fixed count of
// deals per decision, so it takes the same time on any clock, and every draw
// comes from its own generator: the same seed and view give the same card.
class HardRobotStrategy {
public:
    static constexpr int DEALS_PER_DECISION = 64;

    explicit HardRobotStrategy(std::uint64_t seed, int dealsPerDecision = DEALS_PER_DECISION)
        : mRandom(seed), mDeals(dealsPerDecision) {}

    // The card to lay; none when nothing fits (the seat must pass).
    std::optional<Card> Choose(const SeatView& view);

private:
    Game::RandomStream mRandom;
    int mDeals;
};

}  // namespace Playing
