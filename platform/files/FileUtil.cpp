/*
 * Wraps POSIX and std::filesystem calls so that file-system failures come back as results instead
 * of exceptions. Saving goes through a temporary named after the process id, and that name lets
 * RemoveStaleTemporaries tell leftovers of dead processes from saves still under way. The write
 * probe uses the same naming, so a killed probe is swept up as well. Failure causes travel in
 * errno, which has to be read before another call can change it.
 */
#include "platform/files/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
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

// write() may take only part of the content, so the written bytes are dropped from the front and
// the rest is tried again.
bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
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
    // Saved before the message is built, because building strings and logging may change errno.
    const int error = errno;
    Game::MyLogger::LogError(nullptr, [&] { return what + " " + path + ": " + std::strerror(error); });
}

constexpr std::string_view TEMPORARY_TAG = ".tmp-";
// Far more aside-files than anyone keeps; the bound only stops a loop on a
// file system that answers every name with "exists".
constexpr int MAX_ASIDE_NUMBER = 1000000;

// Stays beside the target because rename() cannot cross file systems. Saves of one path within a
// process share this name, so they must not overlap.
std::string TemporaryOf(const std::string& path) {
    return path + std::string(TEMPORARY_TAG) + std::to_string(::getpid());
}

// The process id of a WriteAtomically temporary ("name.tmp-PID"), or none.
std::optional<pid_t> TemporaryOwner(const std::string& name) {
    // The last tag counts, as a target's own name may contain one; a name with nothing before the
    // tag is refused.
    const auto tag = name.rfind(TEMPORARY_TAG);
    if (tag == std::string::npos || tag == 0) {
        return std::nullopt;
    }
    const std::string digits = name.substr(tag + TEMPORARY_TAG.size());
    // Nine digits stay below 2147483647, so neither stol nor the cast can overflow; "a.tmp-4321"
    // gives 4321.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(digits));
}

// Signal 0 sends nothing and only looks the process up. EPERM means it exists but belongs to
// another user, so only ESRCH counts as gone.
bool ProcessIsGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// rename() that fails with EEXIST instead of replacing; hard links stand in
// where the file system has no such rename.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Only these two errors are taken to mean the flag is unsupported; others, EEXIST among them,
    // are the real answer and go to the caller.
    if (errno != EINVAL && errno != ENOSYS) {
        return -1;
    }
    // link() also fails with EEXIST when the target is there, which keeps the no-replace promise;
    // until unlink() the file has both names.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return -1;
    }
    return ::unlink(from.c_str());
#else
    // A browser's file system (Linux's call is not there): it has no hard
    // links, and the page is its only writer, so looking first is enough.
    struct stat facts {};
    // lstat() does not follow links, so a dangling link at the target also counts as taken.
    if (::lstat(to.c_str(), &facts) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
#endif
}

}  // namespace

bool FileUtil::WriteAtomically(const std::string& path, std::string_view content) {
    std::string reason;
    return WriteAtomically(path, content, reason);
}

bool FileUtil::WriteAtomically(const std::string& path, std::string_view content, std::string& reason) {
    const std::string temporary = TemporaryOf(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        LogFailure("Cannot create", temporary);
        return false;
    }
    // The flush comes before the rename: otherwise the new name could reach the disk ahead of its
    // bytes, and a crash could leave a short or empty file.
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    if (!written) {
        reason = std::strerror(errno);
        LogFailure("Cannot write", temporary);
    }
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // After a failed write the rename was skipped and `reason` is already set, so only a
        // failed rename sets it here.
        if (written) {
            reason = std::strerror(errno);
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
    // The new content is already in place, so failing to open or flush the folder does not turn
    // the save into a failure.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

FileUtil::ReadOutcome FileUtil::ReadBounded(const std::string& path, std::size_t maxBytes) {
    ReadOutcome outcome;
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the type check on the
    // open descriptor then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        outcome.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
        outcome.reason = std::strerror(errno);
        return outcome;
    }
    struct stat facts {};
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        outcome.status = ReadStatus::Unreadable;
        outcome.reason = "not a regular file";
    } else if (static_cast<std::uint64_t>(facts.st_size) > maxBytes) {
        // Refused before any read; a file of exactly `maxBytes` passes.
        outcome.status = ReadStatus::TooLarge;
        outcome.reason = std::to_string(facts.st_size) + " bytes, more than " + std::to_string(maxBytes);
    } else {
        outcome.status = ReadStatus::Ok;
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                outcome.status = ReadStatus::Unreadable;
                outcome.reason = std::strerror(errno);
                outcome.content.clear();
                break;
            }
            if (got == 0) {
                break;
            }
            outcome.content.append(buffer.data(), static_cast<std::size_t>(got));
            if (outcome.content.size() > maxBytes) {  // it grew while read
                outcome.status = ReadStatus::TooLarge;
                outcome.reason = "more than " + std::to_string(maxBytes) + " bytes";
                outcome.content.clear();
                break;
            }
        }
    }
    ::close(fd);
    return outcome;
}

bool FileUtil::CanCreateFilesIn(const std::string& folder, std::string& reason) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        reason = "not a folder";
        return false;
    }
    const std::string probe = TemporaryOf((fs::path(folder) / ".write-probe").string());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // Writing a few bytes as well can catch a full disk, where creating an empty file may still
    // succeed.
    const bool written = WriteAll(fd, "probe");
    if (!written) {
        reason = std::strerror(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return written;
}

bool FileUtil::CanWriteFile(const std::string& path, std::string& reason) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    bool created = false;
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Set only when O_EXCL made the file here, so the unlink below is skipped for one that
        // existed before.
        created = fd >= 0;
    }
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    if (created) {
        ::unlink(path.c_str());
    }
    return true;
}

std::string FileUtil::MoveAside(const std::string& path, const std::string& tag) {
    for (int n = 1; n <= MAX_ASIDE_NUMBER; ++n) {
        const std::string aside = path + "." + tag + "-" + std::to_string(n);
        if (RenameNoReplace(path, aside) == 0) {
            return aside;
        }
        // Only a taken name moves on to the next number: with tag "bad" and a.json.bad-1 present,
        // a.json becomes a.json.bad-2.
        if (errno != EEXIST) {
            LogFailure("Cannot move aside", path);
            return {};
        }
    }
    return {};
}

int FileUtil::RemoveStaleTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const auto owner = TemporaryOwner(name);
        // Our own id at start-up is a dead process's, reused.
        if (!owner || !(*owner == ::getpid() || ProcessIsGone(*owner))) {
            continue;
        }
        std::error_code kind;
        if (it->is_regular_file(kind) && ::unlink(it->path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

bool FileUtil::Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool FileUtil::EnsureFolder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    // create_directories() returns false for a folder that already exists, so the answer comes
    // from looking afterwards.
    return fs::is_directory(path, error);
}

std::string FileUtil::MakeTemporaryFolder(const std::string& prefix) {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp() fills in the six X's in place, so it needs a writable, null-terminated copy.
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
