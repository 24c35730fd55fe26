#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/PreferenceFile.h"

namespace platform {

// Typed key/value preferences (32-bit integers, 32-bit floats, strings) kept in
// one JSON file, `preferences.json`, in the data folder (format: PreferenceFile).
// Every write goes to the file at once, atomically. A key keeps the type it was
// last written with: reading it as another type gives the default.
//
// Loading never costs the player more than it must: an entry that cannot be
// understood reads as its default and the others are kept; a file that is not
// a preference document at all, or is larger than MAX_FILE_BYTES, is moved
// aside (preferences.json.corrupt-N, .oversized-N; never over an older one)
// and the store starts empty. A file that exists but cannot be read, or cannot
// be moved aside, is left untouched and the store keeps its values in memory
// only. Each of these is said to the player (UserNotice).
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
    // memory even when the file cannot be written.
    bool SetInt(const std::string& key, std::int32_t value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);

    const std::string& FilePath() const { return mPath; }
    // Whether writes reach the file (false when there is no data folder, or
    // the file found there could be neither read nor moved aside).
    bool Persistent() const { return mPersistent; }
    // Where an unloadable file was moved at load; empty when none was.
    const std::string& MovedAsidePath() const { return mMovedAside; }

private:
    using Value = PreferenceFile::Value;

    void Load();
    void SetAside(const std::string& tag, const std::string& reason);
    bool Set(const std::string& key, Value value);
    // The file's text for `values`; none (logged) when the file cannot hold them.
    std::optional<std::string> TextOf(const PreferenceFile::Values& values) const;
    bool Write(const std::string& text) const;

    std::string mPath;
    std::string mMovedAside;
    bool mPersistent = false;
    PreferenceFile::Values mValues;
};

}  // namespace platform
