/*
 * Keeps JSON lines in a size-capped file and hands them out in batches, remembering by byte offset
 * how far each file has been accepted. Append writes a line and may rotate the file first;
 * NextBatch reads on from the accepted offset, the old file before the current one, and moves no
 * offset itself. The caller then passes the batch to MarkAccepted, or names a line to Refuse and
 * asks for a batch again. The cached sizes, renewed by Append and Rotate, decide both when to
 * rotate and whether anything is waiting.
 */
#include "platform/standins/JsonLinesSpool.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/device/UserNotice.h"
#include "platform/files/FileUtil.h"

namespace platform {

namespace {

// NAME.sent holds two numbers.
constexpr std::size_t MAX_POSITIONS_BYTES = 64;

// A missing file counts as empty: the error code form does not throw, and 0 is what a fresh spool
// needs.
std::uint64_t SizeOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

// The parser reads without building anything, so a line nested however deep costs no stack.
bool IsJsonObject(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    return first != std::string::npos && line[first] == '{' && nlohmann::json::accept(line);
}

bool LastByteIsLineBreak(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) {
        return true;  // nothing to mend
    }
    // The get pointer stands at the end after opening, so one byte back is the last one. The size
    // check above keeps this from seeking before the start of an empty file.
    in.seekg(-1, std::ios::end);
    return in.get() == '\n';
}

// Appends `text` to `path`; a line break first when the file ends in a cut line.
bool AppendText(const std::string& path, bool breakFirst, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        return false;
    }
    const bool written = (!breakFirst || std::fputc('\n', file) != EOF) &&
                         std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The stream is buffered, so a full disk may show only when closing flushes it; a good fwrite
    // alone does not prove the line was written.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

}  // namespace

std::string JsonLinesSpool::Batch::Text() const {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// The sizes must be known before LoadPositions, which cuts the remembered offsets down to them.
JsonLinesSpool::JsonLinesSpool(std::string path, std::size_t maxBytes)
    : mPath(std::move(path)), mMaxBytes(maxBytes), mSize(SizeOf(mPath)), mOldSize(SizeOf(OldPath())) {
    LoadPositions();
}

// `said` is one of the three flags of the object. Appending, rotating and reading share
// mFileTroubleSaid, so the first trouble of these silences the others for the rest of the run.
void JsonLinesSpool::WarnOnce(bool& said, const std::string& text) {
    if (!said) {
        said = true;
        UserNotice::Warn(this, text);
    }
}

// Reads the file only when the answer is unknown, at the first append to an existing file or after
// a failed write; a good append stores true.
bool JsonLinesSpool::EndsInLineBreak() {
    if (!mEndsInLineBreak) {
        mEndsInLineBreak = LastByteIsLineBreak(mPath);
    }
    return *mEndsInLineBreak;
}

bool JsonLinesSpool::Append(const std::string& line) {
    if (mPath.empty()) {
        return false;
    }
    const std::uint64_t bytes = line.size() + 1;
    // With a cap of 100 and 95 bytes in the file, a line of 5 characters needs 6 with its break
    // and rotates, while one of 4 just fits. An empty file takes a line of any length, since
    // rotating would not make it fit.
    if (mSize > 0 && mSize + bytes > mMaxBytes) {
        Rotate();
    }
    // A write cut short (a full disk, a kill) must not glue this line to the broken one.
    const bool breakFirst = mSize > 0 && !EndsInLineBreak();
    const bool written = AppendText(mPath, breakFirst, line + '\n');
    // Asked of the disk rather than added up, because a failed write may still have left some
    // bytes behind.
    mSize = SizeOf(mPath);
    if (written) {
        mEndsInLineBreak = true;
    } else {
        mEndsInLineBreak.reset();
        WarnOnce(mFileTroubleSaid, "Cannot write " + mPath + ": its lines are not kept");
    }
    return written;
}

void JsonLinesSpool::Rotate() {
    std::error_code error;
    // The rename replaces an older NAME.1, so lines in it that were not yet accepted are lost
    // here; this is the price of the cap.
    std::filesystem::rename(mPath, OldPath(), error);
    if (error) {
        WarnOnce(mFileTroubleSaid, "Cannot move " + mPath + " to " + OldPath() + " (" + error.message() +
                                       "): it grows past its bound");
        return;
    }
    mOldSize = mSize;
    // The accepted offset moves with the file it belongs to. Raising mGeneration gives the same
    // effect for batches: one taken from the current file before the rotation carries the number
    // that OldFile now returns, so it can still be marked accepted.
    mAcceptedOld = mAcceptedCurrent;
    mAcceptedCurrent = 0;
    mSize = 0;
    ++mGeneration;
    std::erase_if(mRefused, [this](const auto& refused) { return refused.first < OldFile(); });
    SavePositions();
}

bool JsonLinesSpool::HasWaiting() const {
    return !mPath.empty() && (mAcceptedOld < mOldSize || mAcceptedCurrent < mSize);
}

// Walks line by line, sorting each into offered or set aside, and leaves `batch.end` at the first
// byte not dealt with. Returns true when it moved at all, even if no line is offered, so that a
// stretch of damaged lines can be passed.
bool JsonLinesSpool::ReadStretch(const std::string& path, std::uint64_t start, std::uint64_t end, bool closed,
                                 std::size_t maxBytes, std::size_t maxLines, Batch& batch) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        WarnOnce(mFileTroubleSaid, "Cannot read " + path + ": its lines are not sent");
        return false;
    }
    in.seekg(static_cast<std::streamoff>(start));
    std::size_t offered = 0;
    std::uint64_t position = start;
    std::string line;
    while (position < end && std::getline(in, line)) {
        const bool cut = in.eof();  // no line break after it
        if (cut && !closed) {
            break;  // the next append mends it
        }
        // Offsets must match the bytes on disk, so the break that getline drops is counted, except
        // for a last line that has none.
        const std::uint64_t bytes = line.size() + (cut ? 0 : 1);
        if (line.empty()) {
            position += bytes;
            continue;
        }
        if (mRefused.contains({batch.file, position}) || !IsJsonObject(line)) {
            batch.setAside.push_back(line);
            position += bytes;
            continue;
        }
        // The limits apply from the second line on, so an oversized line cannot block the spool.
        // With maxBytes 10 and two lines of 7 characters, the first counts 8 and the second would
        // make 16, so the batch ends at offset 8, where the next one begins.
        if (!batch.lines.empty() &&
            (offered + line.size() + 1 > maxBytes || batch.lines.size() >= maxLines)) {
            break;
        }
        offered += line.size() + 1;
        batch.lines.push_back(line);
        batch.starts.push_back(position);
        position += bytes;
    }
    batch.end = position;
    return position > start;
}

std::optional<JsonLinesSpool::Batch> JsonLinesSpool::NextBatch(std::size_t maxBytes, std::size_t maxLines) {
    if (mPath.empty()) {
        return std::nullopt;
    }
    Batch batch;
    bool found = false;
    // The current file is not offered until the old one is accepted to its end, which keeps the
    // lines in order.
    if (mAcceptedOld < mOldSize) {
        batch.file = OldFile();
        found = ReadStretch(OldPath(), mAcceptedOld, mOldSize, true, maxBytes, maxLines, batch);
    } else if (mAcceptedCurrent < mSize) {
        batch.file = CurrentFile();
        found = ReadStretch(mPath, mAcceptedCurrent, mSize, false, maxBytes, maxLines, batch);
    }
    if (!found) {
        return std::nullopt;
    }
    return batch;
}

void JsonLinesSpool::MarkAccepted(const Batch& batch) {
    // The batch may be older than the last rotations, so its file number, not its path, tells
    // which offset it moves.
    std::uint64_t* accepted = batch.file == CurrentFile() ? &mAcceptedCurrent
                              : batch.file == OldFile()   ? &mAcceptedOld
                                                          : nullptr;
    if (accepted == nullptr) {
        return;  // that file is gone
    }
    *accepted = std::max(*accepted, batch.end);
    // Lines before the new offset are not read again, so their refusals are of no more use.
    std::erase_if(mRefused, [&](const auto& refused) {
        return refused.first == batch.file && refused.second < batch.end;
    });
    // Set aside before the offset is saved: a run that ends between the two may set the lines
    // aside twice, but does not lose them.
    SetAside(batch.setAside);
    SavePositions();
}

// Moves no offset. If the lines start at 0, 8 and 16, refusing index 1 records offset 8, and the
// next batch from that file puts that line in `setAside`. Refusals live in memory only; an index
// out of range is ignored.
void JsonLinesSpool::Refuse(const Batch& batch, std::size_t index) {
    if (index < batch.starts.size()) {
        mRefused.insert({batch.file, batch.starts[index]});
    }
}

void JsonLinesSpool::SetAside(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return;
    }
    WarnOnce(mSetAsideSaid, "Lines of " + mPath +
                                " that are damaged or that the collector refused are set aside in " +
                                RejectedPath() + "; the others are sent");
    const std::string path = RejectedPath();
    std::uint64_t size = SizeOf(path);
    std::string text;
    for (const std::string& line : lines) {
        // `size` is the file before this call and `text` what is gathered so far, so the cap
        // covers both.
        if (size + text.size() + line.size() + 1 > MAX_REJECTED_BYTES) {
            break;  // full: the rest is dropped
        }
        text += line;
        text += '\n';
    }
    if (!text.empty()) {
        AppendText(path, size > 0 && !LastByteIsLineBreak(path), text);
    }
}

void JsonLinesSpool::LoadPositions() {
    if (mPath.empty()) {
        return;
    }
    const std::string path = mPath + ".sent";
    const FileUtil::ReadOutcome read = FileUtil::ReadBounded(path, MAX_POSITIONS_BYTES);
    if (read.status == FileUtil::ReadStatus::Missing) {
        return;
    }
    if (read.status == FileUtil::ReadStatus::Unreadable) {
        // From here on SavePositions does nothing, while the offsets still advance in memory for
        // this run.
        mKeepPositions = false;  // it may be fine for someone else: never replace it
        WarnOnce(mPositionsTroubleSaid, "Cannot read " + path + " (" + read.reason +
                                            "): lines already sent may be sent again, and what is sent "
                                            "now is not remembered");
        return;
    }
    std::istringstream in(read.content);
    std::uint64_t old = 0;
    std::uint64_t current = 0;
    std::string rest;
    // Exactly two numbers are valid, old file first; a third word marks the file as damaged, and
    // both offsets then stay 0.
    if (read.status != FileUtil::ReadStatus::Ok || !(in >> old >> current) || (in >> rest)) {
        WarnOnce(mPositionsTroubleSaid, path + " is damaged: lines already sent may be sent again");
        return;
    }
    // A file may be shorter than when its offset was saved. A remembered 120 for a file of 90
    // bytes becomes 90, so reading does not start past its end.
    mAcceptedOld = std::min(old, mOldSize);
    mAcceptedCurrent = std::min(current, mSize);
}

void JsonLinesSpool::SavePositions() {
    if (mPath.empty() || !mKeepPositions) {
        return;
    }
    const std::string path = mPath + ".sent";
    if (!FileUtil::WriteAtomically(path,
                                   std::to_string(mAcceptedOld) + " " + std::to_string(mAcceptedCurrent))) {
        WarnOnce(mPositionsTroubleSaid,
                 "Cannot write " + path + ": lines already sent may be sent again by a later run");
    }
}

}  // namespace platform
