#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "presentation/SavedGame.h"
#include "rules/RobotLevel.h"

namespace Playing {

// How the app asks the table to run, from its command line (kept in the app's services).
struct TableOptions {
    // The bottom seat is driven like a person would: it double-taps (through
    // the real pointer path) the card a robot of its level picks, or presses pass; on
    // the score board it picks "New Round" / "New Game".
    bool autoplay = false;
    // The autoplayer's level (normal: the robot rule, as always).
    RobotLevel autoplayLevel = RobotLevel::NORMAL;
    // The robots' level for every table of the run, over the one last chosen
    // for a custom table; none: that one.
    std::optional<RobotLevel> robotLevel;
    // The pace of every table of the run as the game-speed setting names it
    // ("s", "m", "f"), over the stored setting (which it leaves as it is); none: that one.
    std::optional<std::string> speed;
    // A hand history, one JSON object per line; empty for none.
    std::string recordFile;
    // Called each time a game reaches its end (with the count so far in this run).
    std::function<void(int gamesFinished)> onGameFinished;
    // Hands to deal instead of shuffling (card identifiers by seat value:
    // Bottom, Left, Top, Right), for tests that need a given position. Taken
    // for the next deal only; the deck must hold each card once.
    std::optional<std::array<std::vector<std::string>, 4>> stackedDeal;
    // The saved game the next table continues (taken by that table), instead of a new game.
    std::optional<SavedGame> resume;
    // The autoplayer's game is saved after every move as a player's is (off:
    // a simulation of many games writes no file after every move).
    bool saveAutoplay = false;
};

}  // namespace Playing
