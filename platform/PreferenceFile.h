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
// type, a value of the wrong kind or out of its type's range is left out (its
// key then reads as the default), and the rest is kept. Only text that is not
// such a document at all is unreadable. Writing refuses what it could not read
// back as the same value, so a saved file always loads to what was saved.
class PreferenceFile {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Values = std::map<std::string, Value>;

    struct Parsed {
        bool readable = false;
        std::string reason;                // why it is not readable
        Values values;                     // the entries that were understood
        std::vector<std::string> ignored;  // keys of entries that were not
    };

    static Parsed Parse(std::string_view text);
    // None when some key or value cannot be written to read back the same: a
    // float that is not finite, text that is not UTF-8.
    static std::optional<std::string> Serialize(const Values& values);
};

}  // namespace platform
