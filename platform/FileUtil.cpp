/*
 * Does file work through POSIX calls where flushing or errno matters, and through streams and
 * std::filesystem elsewhere. Failures come back as false, none or an empty string; only
 * WriteAtomically and MakeTemporaryFolder also log them. LogFailure reads errno, so it has to run
 * straight after the failing call, before any clean-up.
 */
#include "platform/FileUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/core/MyLogger.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// write may take only part of the content, so the loop drops what was taken and goes on with the
// rest. Empty content succeeds at once.
bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            // A signal interrupted the call before anything was written: try again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void LogFailure(const std::string& what, const std::string& path) {
    // Copied first, because building the message could change errno.
    const int error = errno;
    Game::MyLogger::LogError(nullptr, [&] { return what + " " + path + ": " + std::strerror(error); });
}

}  // namespace

bool FileUtil::WriteAtomically(const std::string& path, std::string_view content) {
    // Same folder, because rename cannot cross file systems; the process id keeps two processes
    // off each other's temporary file.
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogFailure("Cannot create", temporary);
        return false;
    }
    // The flush must come before the rename, or a crash could leave the new name on incomplete
    // data.
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    if (!written) {
        LogFailure("Cannot write", temporary);
    }
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        if (written) {
            // Logged here only for a failed rename; a failed write was logged above, before close
            // could change errno.
            LogFailure("Cannot replace", path);
        }
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself lives in the folder: flush it too.
    std::string folder = fs::path(path).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is not a failure: the new content is already in place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> FileUtil::Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    // An empty file yields an empty string, which differs from none.
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool FileUtil::Exists(const std::string& path) {
    // With an error_code nothing is thrown for a file-system error; the answer is then false.
    std::error_code error;
    return fs::exists(path, error);
}

bool FileUtil::EnsureFolder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    // create_directories returns false for a folder that was already there, so the result is asked
    // for separately. A plain file at the path gives false.
    return fs::is_directory(path, error);
}

std::string FileUtil::MakeTemporaryFolder(const std::string& prefix) {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        LogFailure("Cannot create a temporary folder", pattern);
        return {};
    }
    return std::string(buffer.data());
}

void FileUtil::RemoveTree(const std::string& path) {
    std::error_code error;
    fs::remove_all(path, error);
}

}  // namespace platform
