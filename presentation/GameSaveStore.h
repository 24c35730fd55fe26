#pragma once

#include <optional>
#include <string>

#include "presentation/SavedGame.h"

namespace Playing {

// The game in progress in the data folder (`game-in-progress.json`, format:
// SavedGame), written after each of the table's actions atomically, as the
// preferences are (a temporary file, flushed, renamed over the old one; in a
// web build the same file goes to the page's storage). A game that ends or
// is left removes it. A file that cannot be continued (bad JSON, another
// version, impossible cards) is set aside, `game-in-progress.json.corrupt-N`,
// said on standard error, and there is then no game to continue. Without a
// data folder nothing is kept.
class GameSaveStore {
public:
    static constexpr const char* FILE_NAME = "game-in-progress.json";
    // A saved game is a few kilobytes; anything far larger is not ours.
    static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;

    // `folder` is the data folder (empty: none).
    explicit GameSaveStore(const std::string& folder);

    bool Keeps() const { return !mPath.empty(); }
    const std::string& FilePath() const { return mPath; }

    // The game there is to continue, if any; a damaged file is set aside first.
    std::optional<SavedGame> Load();
    // Whether a game can be continued (Load without keeping what it read).
    bool HasGame() { return Load().has_value(); }
    // False when the file could not be written (said once per run of failures).
    bool Save(const SavedGame& game);
    void Remove();

private:
    std::string mPath;
    bool mWriteFailing = false;
};

}  // namespace Playing
