#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// One file of JSON lines that only grows, capped: when a line would take it
// past `maxBytes` it becomes NAME.1 (replacing the older one) and a new file
// starts. It also remembers how much of both files a collector has accepted
// (NAME.sent), so what was not accepted is offered again, in this run or a later one.
class JsonLinesSpool {
public:
    static constexpr std::size_t DEFAULT_MAX_BYTES = 1024 * 1024;

    // Lines not yet accepted, whole lines only, oldest first.
    struct Batch {
        std::string text;
        bool fromOld = false;
        std::uint64_t generation = 0;
        std::uint64_t end = 0;  // offset just past the batch in its file
    };

    // An empty path keeps nothing (there is no data folder).
    explicit JsonLinesSpool(std::string path, std::size_t maxBytes = DEFAULT_MAX_BYTES);

    // Appends `line` and a line break; false when the file cannot be written.
    bool Append(const std::string& line);
    // The next lines to offer (at most `maxBytes`, but at least one line), or none.
    std::optional<Batch> NextBatch(std::size_t maxBytes) const;
    // The collector took `batch`: it is not offered again.
    void MarkAccepted(const Batch& batch);

    const std::string& Path() const { return mPath; }
    std::string OldPath() const { return mPath + ".1"; }

private:
    void Rotate();
    void LoadPositions();
    void SavePositions() const;

    std::string mPath;
    std::size_t mMaxBytes;
    std::uint64_t mSize = 0;
    std::uint64_t mAcceptedCurrent = 0;
    std::uint64_t mAcceptedOld = 0;
    std::uint64_t mOldSize = 0;
    std::uint64_t mGeneration = 0;  // counts rotations in this run
};

}  // namespace platform
