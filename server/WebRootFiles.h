#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace Server {

struct CachedWebFile;

// The web build of the game, served from one folder under /play/.
//
// A file is read on its first request and kept in memory with its ETag; its
// compressed forms are made once, on the first request that accepts them
// (or taken from a ".br" or ".gz" file beside it that is not older than it),
// and the whole entry is read again when the file's size or time changes.
// Only files of the kinds the game uses are served, never a folder, a name
// starting with a dot, or anything a symbolic link leads to outside the folder.
// Safe to call from the server's request threads at once.
class WebRootFiles {
public:
    // Throws std::runtime_error when the folder cannot be opened.
    explicit WebRootFiles(const std::string& folder);
    ~WebRootFiles();
    WebRootFiles(const WebRootFiles&) = delete;
    WebRootFiles& operator=(const WebRootFiles&) = delete;

    // Answers a GET or HEAD of /play/ followed by `relative` (as httplib decoded
    // it; empty for the page itself): 200, 304 for a current ETag, or 404.
    void Answer(const std::string& relative, const httplib::Request& request, httplib::Response& response);

    const std::filesystem::path& Root() const { return mRoot; }

    static constexpr std::uintmax_t MAX_FILE_BYTES = 256ull * 1024 * 1024;

private:
    std::optional<std::filesystem::path> Resolved(const std::string& relative) const;
    bool Inside(const std::filesystem::path& real) const;
    std::shared_ptr<CachedWebFile> Cached(const std::filesystem::path& file);
    std::filesystem::path Precompressed(const std::filesystem::path& file, const char* suffix,
                                        std::filesystem::file_time_type notBefore) const;

    std::filesystem::path mRoot;
    std::mutex mMutex;
    std::map<std::filesystem::path, std::shared_ptr<CachedWebFile>> mFiles;
};

}  // namespace Server
