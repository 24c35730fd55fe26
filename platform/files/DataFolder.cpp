/*
 * Picks the folder for saved data and proves it usable before handing it out, so an empty result
 * means running without saving.
 */
#include "platform/files/DataFolder.h"

#include "common/core/MyLogger.h"
#include "platform/Driver.h"
#include "platform/device/UserNotice.h"
#include "platform/files/FileUtil.h"

namespace platform {

std::string DataFolder::Resolve(Driver& driver, const std::string& overrideFolder) {
    std::string folder = overrideFolder.empty() ? driver.UserDataFolder() : overrideFolder;
    if (folder.empty()) {
        UserNotice::Warn(nullptr, "No user data folder: settings and statistics will not be kept");
        return {};
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    // This reason stands when EnsureFolder fails, since the second check is then skipped;
    // otherwise CanCreateFilesIn replaces it.
    std::string reason = "cannot be created";
    if (!FileUtil::EnsureFolder(folder) || !FileUtil::CanCreateFilesIn(folder, reason)) {
        UserNotice::Warn(nullptr, "Cannot write to the data folder " + folder + " (" + reason +
                                      "): settings and statistics will not be kept");
        return {};
    }
    // Runs once the folder is known to exist and take files; a count of zero is not logged.
    if (const int removed = FileUtil::RemoveStaleTemporaries(folder); removed > 0) {
        Game::MyLogger::Log(nullptr, [&] {
            return "Removed " + std::to_string(removed) + " temporary files of interrupted saves";
        });
    }
    return folder;
}

}  // namespace platform
