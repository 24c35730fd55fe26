/*
 * Picks the folder for the program's files, an override winning over the backend's own. The result
 * is empty after a logged error, otherwise a folder that exists.
 */
#include "platform/DataFolder.h"

#include "common/core/MyLogger.h"
#include "platform/Backend.h"
#include "platform/FileUtil.h"

namespace platform {

std::string DataFolder::Resolve(Backend& backend, const std::string& overrideFolder) {
    std::string folder = overrideFolder.empty() ? backend.UserDataFolder() : overrideFolder;
    if (folder.empty()) {
        Game::MyLogger::LogError(nullptr, "No user data folder: preferences will not be kept");
        return {};
    }
    // The closing slash lets callers append a file name directly.
    if (folder.back() != '/') {
        folder += '/';
    }
    if (!FileUtil::EnsureFolder(folder)) {
        Game::MyLogger::LogError(nullptr, [&folder] { return "Cannot create the data folder " + folder; });
        return {};
    }
    return folder;
}

}  // namespace platform
