#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Small file-system operations with the durability the data folder needs.
class FileUtil {
public:
    // Replaces `path` with `content` atomically: written to a temporary file in
    // the same folder, flushed to disk, renamed over the target, and the folder
    // flushed, so a crash at any moment leaves either the old or the new file.
    static bool WriteAtomically(const std::string& path, std::string_view content);
    static std::optional<std::string> Read(const std::string& path);
    static bool Exists(const std::string& path);
    // Creates a folder and its parents; true when it exists afterwards.
    static bool EnsureFolder(const std::string& path);
    // A new empty folder under the system's temporary folder.
    static std::string MakeTemporaryFolder(const std::string& prefix);
    static void RemoveTree(const std::string& path);
};

}  // namespace platform
