#pragma once

#include <functional>
#include <string>

namespace Playing {

// How the app asks the table to run, from its command line.
struct TableOptions {
    // The bottom seat is driven like a person would: it double-taps (through
    // the real pointer path) the card the robot rule picks, or presses pass; on
    // the score board it picks "New Round" / "New Game".
    bool autoplay = false;
    // A hand history, one JSON object per line; empty for none.
    std::string recordFile;
    // Called each time a game reaches its end (with the count so far in this run).
    std::function<void(int gamesFinished)> onGameFinished;

    // The options every table of this run uses; the app sets them once at start.
    static TableOptions& Current();
};

}  // namespace Playing
