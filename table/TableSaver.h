#pragma once

namespace Playing {

class PlayingController;
struct SavedGame;

// Keeps the game in progress in the data folder (GameSaveStore) as the table
// goes: after the deal, after every lay or pass (a move taken back too), and
// when a round has been scored; a game that ends or is left is forgotten.
// The player's games only, unless the run asks for the autoplayer's
// (`--save-autoplay`): a simulation of thousands of games would write a file
// after every move. Saving reads the table and draws nothing.
class TableSaver {
public:
    explicit TableSaver(PlayingController& table);

    bool Saves() const;
    // The game as it stands: in a round being played, or between rounds once one was scored.
    void SaveNow();
    // The game has ended or was left: nothing to continue.
    void Forget();

    // The game as it stands, as the file keeps it (what SaveNow writes).
    SavedGame Snapshot() const;

private:
    PlayingController& mTable;
};

}  // namespace Playing
