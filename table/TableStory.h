#pragma once

#include <vector>

#include "presentation/LastActionStrip.h"
#include "table/UserDataPanel.h"

namespace platform {
class Element;
}

namespace Playing {

class ScoreBoardDataContainer;
struct MoveResult;

// What the table tells of the game as it goes: each seat's running game total
// beside its card count, and the strip with each seat's last action in words.
// The table tells it of every move and of each round's score.
class TableStory {
public:
    // The table's panels (kept by the table for its whole life) and the strip's element, if any.
    TableStory(const std::vector<UserDataPanel>& panels, platform::Element* strip);

    // A lay or pass the rules took (a refused one tells nothing).
    void OnMove(const MoveResult& move);
    // A round was scored: the seats' game totals so far.
    void OnRoundScored(const ScoreBoardDataContainer& scores);
    // The next round is dealt: nobody has acted in it yet.
    void OnNewRound();

    const LastActionStrip& Strip() const { return mStrip; }
    // The strip back to what it said (a move taken back).
    void RestoreActions(std::vector<LastActionStrip::Action> actions) { mStrip.Restore(std::move(actions)); }

private:
    const std::vector<UserDataPanel>& mPanels;
    LastActionStrip mStrip;
};

}  // namespace Playing
