#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Routines.h"
#include "presentation/LastActionStrip.h"
#include "rules/RobotPlayer.h"
#include "rules/TableModel.h"

namespace Playing {

class PlayingController;

// Taking back the player's last move: the player's lay or pass and all the
// robots did after it, back to the player's turn, while the round is open.
// The table is kept as it stood at each turn the player was let act (the
// model, the random source's state, the robots' own generators and the
// last-action strip); taking back goes to the turn before the one now and
// plays that turn again. Since the draws to come go back with it, the same
// move gets the same answers, and a game goes on as its seed says. While the
// autoplayer plays nothing is kept and nothing can be taken back: it never
// takes back, so its seeded games stay as they were.
class TableUndo {
public:
    static constexpr float PUT_BACK_TIME = 0.25f;  // the cards' short move back (paced)

    explicit TableUndo(PlayingController& table);

    // The player is told its turn: how the table stands as the turn begins.
    void OnPlayerTurnMessage();
    // The player's turn waits for a card or a pass (it was not passed for them).
    void OnPlayerWaits();
    // A new deal (or a round's end): nothing before it can be taken back.
    void Clear();

    // Whether a move can be taken back now: the player is to act, has moved
    // before in this round, the autoplayer is not playing and nothing covers the table.
    bool CanUndo() const;
    // Takes the last move back; false (and nothing changed) when CanUndo is false.
    bool Undo();
    // The undo button shows whether it can be pressed (hidden for the autoplayer).
    void Refresh();

private:
    struct Saved {
        TableModelState model;
        std::string random;
        std::vector<RobotPlayer> players;
        std::vector<LastActionStrip::Action> strip;
    };
    Saved Capture() const;
    void ShowMarks(const std::vector<LastActionStrip::Action>& strip);
    // Every hand's cards back to their places in a short move, then the player's turn again.
    platform::Routine PutCardsBack();

    PlayingController& mTable;
    std::optional<Saved> mTurnStart;
    std::vector<Saved> mWaitedTurns;  // of this round, oldest first; the last is the turn now
};

}  // namespace Playing
