// The build's assets folder as the baker sees it: every file goes through here,
// so the manifest lists exactly what this run wrote.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "tools/asset-baker/Canvas.h"

namespace Tools {

class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path root);

    // Removes what an earlier bake left in the folders the baker owns, so no
    // stale file slips into a folder the game lists in file-name order. Other
    // content of the assets folder (layouts) is left alone.
    void ClearBakedFolders() const;

    // `relative` uses '/' and names the file inside the assets folder. Each throws on failure.
    void SavePng(const std::string& relative, const Canvas& canvas);
    void SaveBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes);
    void CopyFile(const std::filesystem::path& source, const std::string& relative);

    // manifest.json: every file written, in path order, with its size in bytes.
    void WriteManifest() const;
    std::size_t FileCount() const;

private:
    std::filesystem::path Prepare(const std::string& relative) const;
    void Record(const std::string& relative);

    std::filesystem::path mRoot;
    mutable std::mutex mMutex;
    std::vector<std::string> mWritten;
};

}  // namespace Tools
