/*
 * Keeps JSON lines in a current file and one older file, with a byte offset in each that marks how
 * far a collector has accepted. Append measures the current file and rotates it before a line
 * would pass the cap; NextBatch reads from the old file until its offset reaches the end, then
 * from the current one. MarkAccepted moves the offset and saves both to the ".sent" file, which
 * the constructor reads back. A generation number, raised by each rotation, ties a batch to the
 * file it was read from.
 */
#include "platform/services/JsonLinesSpool.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "common/core/MyLogger.h"
#include "platform/FileUtil.h"

namespace platform {

namespace {

std::uint64_t SizeOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A missing or unreadable file counts as empty.
    return error ? 0 : static_cast<std::uint64_t>(size);
}

// Up to `maxBytes` of whole lines of `path` from `start`; at least one line.
std::string ReadLines(const std::string& path, std::uint64_t start, std::uint64_t end, std::size_t maxBytes) {
    // Binary mode, so that the bytes counted below match offsets in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in || start >= end) {
        return {};
    }
    in.seekg(static_cast<std::streamoff>(start));
    std::string text;
    std::string line;
    std::uint64_t position = start;
    while (position < end && std::getline(in, line)) {
        const std::size_t bytes = line.size() + 1;
        // The first line goes in whatever its size, or a long one would block the spool. With
        // maxBytes 10 and lines of 6 bytes, the second would make 12 and is left for the next
        // batch.
        if (!text.empty() && text.size() + bytes > maxBytes) {
            break;
        }
        text += line;
        text += '\n';
        position += bytes;
    }
    return text;
}

}  // namespace

JsonLinesSpool::JsonLinesSpool(std::string path, std::size_t maxBytes)
    : mPath(std::move(path)), mMaxBytes(maxBytes), mSize(SizeOf(mPath)), mOldSize(SizeOf(OldPath())) {
    // Comes after both sizes are measured, since the loaded offsets are clamped to them.
    LoadPositions();
}

bool JsonLinesSpool::Append(const std::string& line) {
    if (mPath.empty()) {
        return false;
    }
    const std::uint64_t bytes = line.size() + 1;
    // An empty file is never rotated, so a line longer than the cap gets a file to itself. With a
    // cap of 100 and 90 bytes used, a line of 10 needs 11 and rotates.
    if (mSize > 0 && mSize + bytes > mMaxBytes) {
        Rotate();
    }
    std::FILE* file = std::fopen(mPath.c_str(), "ab");
    if (file == nullptr) {
        return false;
    }
    const bool written =
        std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
    const bool closed = std::fclose(file) == 0;
    // Measured again on disk, so that a partly written line is counted too.
    mSize = SizeOf(mPath);
    return written && closed;
}

void JsonLinesSpool::Rotate() {
    std::error_code error;
    std::filesystem::rename(mPath, OldPath(), error);
    if (error) {
        Game::MyLogger::LogWarning(this, "cannot rotate " + mPath + ": " + error.message());
        // Sizes and offsets stay as they were, and Append goes on with the current file past its
        // cap.
        return;
    }
    mOldSize = mSize;
    mAcceptedOld = mAcceptedCurrent;
    mAcceptedCurrent = 0;
    mSize = 0;
    ++mGeneration;
    SavePositions();
}

std::optional<JsonLinesSpool::Batch> JsonLinesSpool::NextBatch(std::size_t maxBytes) const {
    if (mPath.empty()) {
        return std::nullopt;
    }
    Batch batch;
    batch.generation = mGeneration;
    if (mAcceptedOld < mOldSize) {
        batch.fromOld = true;
        batch.text = ReadLines(OldPath(), mAcceptedOld, mOldSize, maxBytes);
        batch.end = mAcceptedOld + batch.text.size();
    } else if (mAcceptedCurrent < mSize) {
        batch.text = ReadLines(mPath, mAcceptedCurrent, mSize, maxBytes);
        batch.end = mAcceptedCurrent + batch.text.size();
    }
    if (batch.text.empty()) {
        return std::nullopt;
    }
    return batch;
}

void JsonLinesSpool::MarkAccepted(const Batch& batch) {
    // A rotation since the batch was taken moved the current file to the old one.
    const bool nowOld = batch.fromOld || batch.generation != mGeneration;
    // A batch read from the current file in generation 3 belongs to the old file in generation 4
    // and to none in 5.
    if ((batch.fromOld && batch.generation != mGeneration) || batch.generation + 1 < mGeneration) {
        return;  // that file is gone
    }
    std::uint64_t& accepted = nowOld ? mAcceptedOld : mAcceptedCurrent;
    // A late or repeated acceptance must not move the offset back.
    accepted = std::max(accepted, batch.end);
    SavePositions();
}

void JsonLinesSpool::LoadPositions() {
    if (mPath.empty()) {
        return;
    }
    const auto text = FileUtil::Read(mPath + ".sent");
    if (!text) {
        return;
    }
    std::istringstream in(*text);
    std::uint64_t old = 0;
    std::uint64_t current = 0;
    if (in >> old >> current) {
        mAcceptedOld = std::min(old, mOldSize);
        mAcceptedCurrent = std::min(current, mSize);
    }
}

void JsonLinesSpool::SavePositions() const {
    if (mPath.empty()) {
        return;
    }
    FileUtil::WriteAtomically(mPath + ".sent",
                              std::to_string(mAcceptedOld) + " " + std::to_string(mAcceptedCurrent));
}

}  // namespace platform
