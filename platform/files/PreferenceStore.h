#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/files/PreferenceFile.h"

namespace platform {

// Typed key/value preferences (32-bit integers, 32-bit floats, strings) kept in
// one JSON file, `preferences.json`, in the data folder (format: PreferenceFile).
// Every write goes to the file at once, atomically, unless writes are held
// (WriteHold): then the file is written once, as the hold ends. A key keeps the type it was
// last written with: reading it as another type gives the default (said once
// per key, since a file edited by hand is the usual cause).
//
// Loading never costs the player more than it must: an entry that cannot be
// understood reads as its default and stays in the file as it was until that
// key is written, and the others are kept; a file that is not a preference
// document at all, or is larger than MAX_FILE_BYTES, is moved aside
// (preferences.json.corrupt-N, .oversized-N; never over an older one) and the
// store starts empty. A file a newer version of the game wrote is never
// overwritten: it is moved aside (.newer-N), and what this version understands
// of it is read and saved in a file of its own. A file that exists but cannot
// be read, or cannot be moved aside, is left untouched and the store keeps its
// values in memory only. Each of these is said to the player (UserNotice).
//
// A write that fails (a full disk) keeps the value in memory, and since every
// write saves every value, the next one that succeeds saves it too. The first
// failure after a success is said once: to the player (UserNotice) and to the
// write-failure handler, which puts it on screen.
class PreferenceStore {
public:
    static constexpr const char* FILE_NAME = "preferences.json";
    // A handful of values takes a few hundred bytes; a file far beyond that is
    // not ours to rewrite on every save.
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;

    // Reads `folder`/preferences.json (the folder must exist). An empty folder
    // keeps the values in memory only.
    explicit PreferenceStore(const std::string& folder);

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    bool HasKey(const std::string& key) const { return mValues.contains(key); }

    // Each returns whether the file was written. A value the file could not
    // hold (a float that is not finite, text that is not UTF-8, a file grown
    // past MAX_FILE_BYTES) is refused and not kept; any other is kept in
    // memory even when the file cannot be written, and saved with the next
    // write that succeeds.
    bool SetInt(const std::string& key, std::int32_t value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);

    // While a hold lasts, a change is kept (and checked as ever) but the file
    // is written once, as the outermost hold ends, with every change made
    // meanwhile; the setters then answer whether the file will be written.
    // The frame loop holds the writes of each frame: the statistics of a
    // finished game are one write of the file, not six.
    class WriteHold {
    public:
        explicit WriteHold(PreferenceStore& store) : mStore(store) { ++mStore.mHolds; }
        ~WriteHold() { mStore.EndHold(); }
        WriteHold(const WriteHold&) = delete;
        WriteHold& operator=(const WriteHold&) = delete;

    private:
        PreferenceStore& mStore;
    };

    const std::string& FilePath() const { return mPath; }
    // Whether writes reach the file (false when there is no data folder, or
    // the file found there could be neither read nor moved aside).
    bool Persistent() const { return mPersistent; }
    // Where an unloadable file was moved at load; empty when none was.
    const std::string& MovedAsidePath() const { return mMovedAside; }

    // Called with the reason ("No space left on device") when a write fails
    // after the last one succeeded (or after the start); not for later
    // failures in a row. Called on the thread that writes.
    void SetWriteFailureHandler(std::function<void(const std::string& reason)> handler) {
        mWriteFailed = std::move(handler);
    }

private:
    using Value = PreferenceFile::Value;

    void Load();
    template <class T>
    T Read(const std::string& key, const T& defaultValue) const;
    // A file that cannot be loaded goes aside (as `tag`), and the store starts empty.
    void SetAside(const std::string& tag, const std::string& reason);
    void SetAsideNewer(int version);
    // Moves the file aside as `tag`; false when it could not: the store then keeps to memory.
    bool MoveAside(const std::string& tag);
    bool Set(const std::string& key, Value value);
    // The file's text for `values` and `kept`; none (logged) when the file cannot hold them.
    std::optional<std::string> TextOf(const PreferenceFile::Values& values,
                                      const PreferenceFile::KeptEntries& kept) const;
    // Writes `text` now, or keeps it for the end of the hold.
    bool Save(std::string text);
    void EndHold();
    bool Write(const std::string& text);

    std::string mPath;
    std::string mMovedAside;
    bool mPersistent = false;
    bool mWriteFailing = false;  // the last write failed, and was said
    PreferenceFile::Values mValues;
    PreferenceFile::KeptEntries mKept;  // the file's entries that are not values, as they were
    std::function<void(const std::string&)> mWriteFailed;
    int mHolds = 0;
    std::optional<std::string> mHeldText;         // the file's text to write once the hold ends
    mutable std::set<std::string> mMistypedSaid;  // keys read as another type, said once each
};

}  // namespace platform
