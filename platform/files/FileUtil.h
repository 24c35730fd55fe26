#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Small file-system operations with the durability the data folder needs.
class FileUtil {
public:
    enum class ReadStatus { Ok, Missing, Unreadable, TooLarge };
    struct ReadOutcome {
        ReadStatus status = ReadStatus::Missing;
        std::string content;  // the file's bytes when Ok
        std::string reason;   // why it is Unreadable or TooLarge
    };

    // Replaces `path` with `content` atomically: written to a temporary file in
    // the same folder (`path`.tmp-PID), flushed to disk, renamed over the
    // target, and the folder flushed, so a crash at any moment leaves either
    // the old or the new file.
    static bool WriteAtomically(const std::string& path, std::string_view content);
    // The same, with `reason` saying why it failed ("No space left on device").
    static bool WriteAtomically(const std::string& path, std::string_view content, std::string& reason);
    static std::optional<std::string> Read(const std::string& path);
    // Reads a regular file of at most `maxBytes`, telling a missing file from
    // one that exists but cannot be read, and one too large to be read at all.
    static ReadOutcome ReadBounded(const std::string& path, std::size_t maxBytes);
    static bool Exists(const std::string& path);
    // Creates a folder and its parents; true when it exists afterwards.
    static bool EnsureFolder(const std::string& path);
    // Whether a file can be made in `folder` (a file is created and removed);
    // `reason` says why not.
    static bool CanCreateFilesIn(const std::string& folder, std::string& reason);
    // Whether `path` can be opened for appending, creating it when missing (an
    // empty file it had to create is removed again); `reason` says why not.
    static bool CanWriteFile(const std::string& path, std::string& reason);
    // Renames `path` to the first free `path`.`tag`-1, -2, … and returns the
    // new name; an existing file is never replaced. Empty when it could not.
    static std::string MoveAside(const std::string& path, const std::string& tag);
    // Removes the temporaries WriteAtomically leaves in `folder` when its
    // process is killed: those of processes no longer running. Returns how
    // many were removed.
    static int RemoveStaleTemporaries(const std::string& folder);
    // A new empty folder under the system's temporary folder.
    static std::string MakeTemporaryFolder(const std::string& prefix);
    static void RemoveTree(const std::string& path);
};

}  // namespace platform
