/*
 * Keeps one saved game as a JSON file whose path is fixed at construction; an empty path makes
 * loading, saving and removing do nothing. Loading parses the file and tries to move an unusable
 * one out of the way, while saving replaces it atomically.
 */
#include "presentation/GameSaveStore.h"

#include <cstdio>

#include "platform/Device.h"
#include "platform/Files.h"

namespace Playing {

GameSaveStore::GameSaveStore(const std::string& folder) {
    if (folder.empty()) {
        return;
    }
    mPath = folder;
    // Both "data" and "data/" give "data/game-in-progress.json".
    if (mPath.back() != '/') {
        mPath += '/';
    }
    mPath += FILE_NAME;
}

std::optional<SavedGame> GameSaveStore::Load() {
    if (!Keeps()) {
        return std::nullopt;
    }
    const auto file = platform::FileUtil::ReadBounded(mPath, MAX_FILE_BYTES);
    if (file.status == platform::FileUtil::ReadStatus::Missing) {
        return std::nullopt;
    }
    // Starts with the read's own reason, so a file that exists but could not be read still
    // explains itself in the warning.
    std::string problem = file.reason;
    if (file.status == platform::FileUtil::ReadStatus::Ok) {
        if (auto game = SavedGame::Parse(file.content, problem)) {
            return game;
        }
    }
    const std::string aside = platform::FileUtil::MoveAside(mPath, "corrupt");
    platform::UserNotice::Warn(this,
                               "The saved game " + mPath + " cannot be continued (" + problem + ")" +
                                   (aside.empty() ? ", and cannot be moved aside" : ": moved to " + aside));
    return std::nullopt;
}

bool GameSaveStore::Save(const SavedGame& game) {
    if (!Keeps()) {
        return false;
    }
    std::string reason;
    if (platform::FileUtil::WriteAtomically(mPath, game.ToJson(), reason)) {
        // A success ends the run of failures, so the next failure warns again.
        mWriteFailing = false;
        return true;
    }
    if (!mWriteFailing) {
        mWriteFailing = true;
        platform::UserNotice::Warn(this, "Cannot save the game in progress " + mPath + " (" + reason +
                                             "): it is saved again after the next move");
    }
    return false;
}

void GameSaveStore::Remove() {
    if (Keeps()) {
        std::remove(mPath.c_str());
    }
}

}  // namespace Playing
