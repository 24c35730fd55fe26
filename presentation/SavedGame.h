#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/RobotLevel.h"
#include "rules/TableModel.h"
#include "rules/TotalRounds.h"

namespace Playing {

// A game in progress as the data folder keeps it, `game-in-progress.json`:
//
//   {"version": 1, "rounds": 5, "round": 2, "robotLevel": "Normal",
//    "scores": [[12, 30, 4, 0]],          // each round scored: points by seat value
//    "table": {"hands": [["S-1", ...], [...], [...], [...]],
//              "piles": [{"seven": "C-7", "lower": ["C-6"], "higher": []}, ...],
//              "phase": "TURN", "seatToAct": 1, "turnSeat": 0, "turnOpen": false,
//              "lastRound": false, "lacks": [[], ["H-6"], [], []], "moves": 9}}
//
// "rounds" is the game's length (-1: endless); "round" the round being
// played, or between rounds (no "table") the round last scored. The piles go
// in the table's order (clubs, diamonds, hearts, spades). Reading checks all
// of it: a file that is not such a game (bad JSON, another version, cards
// missing or twice, a pile out of order, scores that do not fit the round)
// is not a game to continue.
struct SavedGame {
    static constexpr int FORMAT_VERSION = 1;

    TotalRounds totalRounds = TotalRounds::FIVE;
    int round = 1;
    RobotLevel robotLevel = RobotLevel::NORMAL;
    std::vector<std::array<int, 4>> scores;  // by round, points by seat value
    std::optional<TableModelState> table;    // none: between rounds

    friend bool operator==(const SavedGame&, const SavedGame&) = default;

    std::string ToJson() const;
    // None when the text is not such a game, and `problem` says why.
    static std::optional<SavedGame> Parse(std::string_view text, std::string& problem);
};

}  // namespace Playing
