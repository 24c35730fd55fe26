#pragma once

#include <cstdint>
#include <optional>

#include "common/core/RandomStream.h"
#include "rules/Card.h"
#include "rules/HardRobotStrategy.h"
#include "rules/RobotLevel.h"
#include "rules/TableModel.h"

namespace Playing {

// How one seat picks its card at its level. NORMAL is the table's robot rule
// itself, drawing from the process random source as it always has. EASY lays
// a card that fits at random, and like a beginner it does not look at what
// it holds further out: a card with nothing of its own behind it (which opens
// the way for the others only) comes up four times as often as one that
// leads on to its own cards. HARD thinks ahead (HardRobotStrategy). Easy and
// hard draw from generators of their own, so they never move the rule's draws.
class RobotPlayer {
public:
    RobotPlayer(RobotLevel level, std::uint64_t seed) : mLevel(level), mRandom(seed), mHard(seed) {}

    RobotLevel Level() const { return mLevel; }
    // The card the seat lays now; none when it must pass (at every level a
    // seat passes only when nothing fits). The normal rule sorts the seat's
    // hand in the model, as it always has.
    std::optional<Card> Choose(TableModel& model, SeatIndex seat);

private:
    std::optional<Card> ChooseCarelessly(CardSet playable, CardSet hand);

    RobotLevel mLevel;
    Game::RandomStream mRandom;  // the easy robot's picks
    HardRobotStrategy mHard;
};

}  // namespace Playing
