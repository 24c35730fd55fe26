#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace platform {

// Typed key/value preferences (32-bit integers, 32-bit floats, strings) kept in
// one JSON file, `preferences.json`, in the data folder. Every write goes to
// the file at once, atomically. A key keeps the type it was last written with:
// reading it as another type gives the default. A file that cannot be read as
// preferences is moved aside (preferences.json.corrupt-1, -2, …) and the store
// starts empty, so the game reads its defaults.
//
// File format: {"version": 1, "values": {"Level": {"float": 1.2},
//               "GamesPlayed": {"int": 3}, "UserName": {"string": "Guest"}}}
class PreferenceStore {
public:
    static constexpr const char* FILE_NAME = "preferences.json";

    // Reads `folder`/preferences.json (the folder must exist). An empty folder
    // keeps the values in memory only.
    explicit PreferenceStore(const std::string& folder);

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    bool HasKey(const std::string& key) const { return mValues.contains(key); }

    // Each returns whether the file was written; the value is kept in memory
    // either way.
    bool SetInt(const std::string& key, std::int32_t value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);

    const std::string& FilePath() const { return mPath; }
    // Where a corrupt file was moved at load; empty when none was.
    const std::string& MovedAsidePath() const { return mMovedAside; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void Load();
    void MoveAside(const std::string& reason);
    bool Save() const;

    std::string mPath;
    std::string mMovedAside;
    std::map<std::string, Value> mValues;
};

}  // namespace platform
