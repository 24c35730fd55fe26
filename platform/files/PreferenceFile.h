#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The text form of the preference store's file, `preferences.json`:
//
//   {"version": 1, "values": {"Level": {"float": 1.2},
//                             "GamesPlayed": {"int": 3}, "UserName": {"string": "Guest"}}}
//
// Reading is forgiving entry by entry: an entry of another shape, an unknown
// type, a value of the wrong kind or out of its type's range is not a value
// (its key then reads as the default), and the rest is kept. Such an entry is
// handed back as it was, so that saving the file keeps it: it may be a value
// this version does not understand, and it is not ours to drop. Only text that
// is not such a document at all is unreadable. Writing refuses what it could
// not read back as the same value, so a saved file always loads to what was saved.
class PreferenceFile {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Values = std::map<std::string, Value>;
    // Entries that are not values, by key, each as its JSON text.
    using KeptEntries = std::map<std::string, std::string>;

    // The format this version writes; a file marked with a later one was
    // written by a newer version of the game.
    static constexpr int FORMAT_VERSION = 1;

    struct Parsed {
        bool readable = false;
        std::string reason;            // why it is not readable
        int version = FORMAT_VERSION;  // the file's "version" (this one's when it names none)
        Values values;                 // the entries that were understood
        KeptEntries kept;              // the entries that were not
    };

    static Parsed Parse(std::string_view text);
    // None when some key or value cannot be written to read back the same: a
    // float that is not finite, text that is not UTF-8. `kept` entries are
    // written as they were read, beside the values (a key in both is the value's).
    static std::optional<std::string> Serialize(const Values& values, const KeptEntries& kept = {});
};

}  // namespace platform
