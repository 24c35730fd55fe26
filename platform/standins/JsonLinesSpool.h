#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One file of JSON lines that only grows, capped: when a line would take it
// past `maxBytes` it becomes NAME.1 (replacing the older one) and a new file
// starts. It also remembers how much of both files a collector has accepted
// (NAME.sent), so what was not accepted is offered again, in this run or a later one.
//
// A line that is not a JSON object (a write cut short, a damaged file), or that
// the collector refused on its own, is never offered again: when the lines
// around it are accepted it is set aside in NAME.rejected (capped), and the
// first time in a run that happens it is said once.
class JsonLinesSpool {
public:
    static constexpr std::size_t DEFAULT_MAX_BYTES = 1024 * 1024;
    static constexpr std::size_t MAX_REJECTED_BYTES = 256 * 1024;

    // Lines not yet accepted, whole lines only, oldest first.
    struct Batch {
        std::vector<std::string> lines;     // to offer, without their line breaks
        std::vector<std::uint64_t> starts;  // where each of `lines` starts in its file
        std::vector<std::string> setAside;  // lines of the same stretch that are not offered
        std::int64_t file = 0;              // which file (see FileId)
        std::uint64_t end = 0;              // offset just past the batch in its file

        // The lines as one body, each ended by a line break.
        std::string Text() const;
    };

    // An empty path keeps nothing (there is no data folder).
    explicit JsonLinesSpool(std::string path, std::size_t maxBytes = DEFAULT_MAX_BYTES);

    // Appends `line` and a line break, on a line of its own even when the file
    // ends in a cut line; false when the file cannot be written.
    bool Append(const std::string& line);
    // Whether some lines have not been accepted yet.
    bool HasWaiting() const;
    // The next lines to offer (at most `maxBytes` and `maxLines`, but at least
    // one line), or none. A batch may offer no line at all when every line of
    // its stretch is set aside: accepting it moves past them.
    std::optional<Batch> NextBatch(std::size_t maxBytes, std::size_t maxLines = SIZE_MAX);
    // The collector took `batch`: it is not offered again, and its set-aside
    // lines go to NAME.rejected.
    void MarkAccepted(const Batch& batch);
    // The collector will not take line `index` of `batch`: the next batches leave it out.
    void Refuse(const Batch& batch, std::size_t index);

    const std::string& Path() const { return mPath; }
    std::string OldPath() const { return mPath + ".1"; }
    std::string RejectedPath() const { return mPath + ".rejected"; }

private:
    // The current file is file mGeneration; the old one is mGeneration - 1.
    std::int64_t CurrentFile() const { return mGeneration; }
    std::int64_t OldFile() const { return mGeneration - 1; }
    void Rotate();
    bool EndsInLineBreak();
    void WarnOnce(bool& said, const std::string& text);
    // Fills `batch` from the lines of `path` between `start` and `end`; a file
    // that no longer grows (`closed`) counts a last line without its break too.
    bool ReadStretch(const std::string& path, std::uint64_t start, std::uint64_t end, bool closed,
                     std::size_t maxBytes, std::size_t maxLines, Batch& batch);
    void SetAside(const std::vector<std::string>& lines);
    void LoadPositions();
    void SavePositions();

    std::string mPath;
    std::size_t mMaxBytes;
    std::uint64_t mSize = 0;
    std::uint64_t mAcceptedCurrent = 0;
    std::uint64_t mAcceptedOld = 0;
    std::uint64_t mOldSize = 0;
    std::int64_t mGeneration = 0;  // counts rotations in this run
    // Unknown after a write that failed: the file may end in a cut line.
    std::optional<bool> mEndsInLineBreak;
    // Lines the collector refused: (file, where the line starts).
    std::set<std::pair<std::int64_t, std::uint64_t>> mRefused;
    // NAME.sent exists but cannot be read: it is never replaced.
    bool mKeepPositions = true;
    // Each trouble is said once a run: with the file, with NAME.sent, a line set aside.
    bool mFileTroubleSaid = false;
    bool mPositionsTroubleSaid = false;
    bool mSetAsideSaid = false;
};

}  // namespace platform
