/*
 * Turns an upload into event and crash records, stopping at the first line that breaks a rule.
 * ReadCollectedBatch splits the body, parses a line, checks its time and hands it to ReadEvent or
 * ReadCrash. Both check their own members, let ReadOrigin fill in the optional ones and append the
 * record only after that succeeded. Errors travel upwards as text, where empty means success, and
 * ReadCollectedBatch puts the line number in front.
 */
#include "server/CollectedBatch.h"

#include <nlohmann/json.hpp>

#include "server/StoredText.h"

namespace Server {

namespace {

// The limits count bytes, except MAX_PARAMS, which counts pairs. The error texts spell out all of
// them but VALUE_LIMIT as plain numbers, so a changed limit needs its text changed too.
constexpr std::size_t TIME_LIMIT = 64;
constexpr std::size_t NAME_LIMIT = 100;
constexpr std::size_t VALUE_LIMIT = 1000;
constexpr std::size_t MAX_PARAMS = 25;
constexpr std::size_t CRASH_TEXT_LIMIT = 16384;
constexpr std::size_t DEVICE_LIMIT = 128;
constexpr std::size_t VERSION_LIMIT = 32;
constexpr std::size_t SESSION_LIMIT = 64;

// The member `key` of a line, or null when there is none. Never a copy: copying
// a value recurses once per level, and a line may nest lists 500000 deep.
const nlohmann::json& Member(const nlohmann::json& line, const char* key) {
    // Static, so that the returned reference stays valid after the call.
    static const nlohmann::json NONE;
    const auto found = line.find(key);
    return found == line.end() ? NONE : *found;
}

// A JSON text of at most `limit` bytes that may be stored (a JSON line may
// spell a NUL as \u0000).
bool ShortText(const nlohmann::json& value, std::size_t limit, bool mayBeEmpty = false) {
    // The type is tested first because get_ref throws on a value that is not a string.
    return value.is_string() && value.get_ref<const std::string&>().size() <= limit &&
           (mayBeEmpty || !value.get_ref<const std::string&>().empty()) &&
           IsStoredText(value.get_ref<const std::string&>());
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A 128-bit id as 32 hexadecimal digits or as a UUID (8-4-4-4-12), in either
// case: the same id in both forms is one line.
std::string NormalisedId(const std::string& text) {
    std::string digits;
    // Only a text of exactly 36 characters may hold dashes, and only at the four group borders; 36
    // less those 4 leaves the 32 digits asked for at the end.
    const bool uuid = text.size() == 36;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (uuid && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') {
                return {};
            }
        } else if (IsHex(text[i])) {
            digits += static_cast<char>(text[i] >= 'A' && text[i] <= 'F' ? text[i] - 'A' + 'a' : text[i]);
        } else {
            return {};
        }
    }
    // Catches a wrong count of digits: 31 or 33 of them give an empty text, which ReadOrigin
    // reports as a bad id.
    return digits.size() == 32 ? digits : std::string();
}

// ShortText goes first: it settles the type, the length and the refusal of an empty text, so the
// loop can read the string by reference.
bool IsVersionText(const nlohmann::json& value) {
    if (!ShortText(value, VERSION_LIMIT)) {
        return false;
    }
    for (char c : value.get_ref<const std::string&>()) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             c == '.' || c == '-' || c == '+' || c == '_';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// The optional members that tell who sent the line; absent ones stay empty.
std::string ReadOrigin(const nlohmann::json& line, LineOrigin& out) {
    // A member sent as null counts as absent, since Member gives null for both. An id that is not
    // a text becomes empty here and gets the same error as a malformed one.
    if (const auto& id = Member(line, "id"); !id.is_null()) {
        out.id = id.is_string() ? NormalisedId(id.get<std::string>()) : std::string();
        if (out.id.empty()) {
            return "\"id\" must be 32 hexadecimal digits or a UUID";
        }
    }
    if (const auto& device = Member(line, "device"); !device.is_null()) {
        if (!ShortText(device, DEVICE_LIMIT)) {
            return "\"device\" must be a text of 1 to 128 bytes";
        }
        out.device = device.get<std::string>();
    }
    if (const auto& version = Member(line, "version"); !version.is_null()) {
        if (!IsVersionText(version)) {
            return "\"version\" must be 1 to 32 letters, digits and . - + _";
        }
        out.version = version.get<std::string>();
    }
    if (const auto& test = Member(line, "test"); !test.is_null()) {
        if (!test.is_boolean()) {
            return "\"test\" must be true or false";
        }
        out.test = test.get<bool>();
    }
    if (const auto& session = Member(line, "session"); !session.is_null()) {
        if (!ShortText(session, SESSION_LIMIT)) {
            return "\"session\" must be a text of 1 to 64 bytes";
        }
        out.session = session.get<std::string>();
    }
    return {};
}

// Needs a line whose "name" exists and whose "time" is a text: operator[] on a const object
// requires the key, and get throws on another type.
std::string ReadEvent(const nlohmann::json& line, std::int64_t receivedMs, CollectedBatch& out) {
    const auto params = line.find("params");
    if (!ShortText(line["name"], NAME_LIMIT)) {
        return "\"name\" must be a text of 1 to 100 bytes, without NUL";
    }
    // An event without parameters still has to send an empty list.
    if (params == line.end() || !params->is_array() || params->size() > MAX_PARAMS) {
        return "\"params\" must be a list of at most 25 pairs";
    }
    for (const auto& pair : *params) {
        // The size is tested before pair[0] and pair[1] are read. A value may be an empty text, a
        // name may not; 1.5, true and null are refused as values.
        if (!pair.is_array() || pair.size() != 2 || !ShortText(pair[0], NAME_LIMIT) ||
            !(ShortText(pair[1], VALUE_LIMIT, true) || pair[1].is_number_integer())) {
            return "each parameter must be [name, text or integer], its texts without NUL";
        }
    }
    // The pairs are known to hold only texts and integers by now, so dump, which recurses once per
    // level, meets no deep nesting. The record keeps the parameters twice, as this JSON text and
    // as separate pairs.
    AnalyticsRecord record{line["time"].get<std::string>(),
                           line["name"].get<std::string>(),
                           params->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                           receivedMs,
                           {},
                           {}};
    if (auto error = ReadOrigin(line, record.origin); !error.empty()) {
        return error;
    }
    for (const auto& pair : *params) {
        // A text is kept without its JSON quotes and an integer as its digits, so ["level",7]
        // gives the pair level and 7.
        record.parameters.emplace_back(pair[0].get<std::string>(),
                                       pair[1].is_string() ? pair[1].get<std::string>() : pair[1].dump());
    }
    out.events.push_back(std::move(record));
    return {};
}

std::string ReadCrash(const nlohmann::json& line, std::int64_t receivedMs, CollectedBatch& out) {
    const auto& kind = line["kind"];
    if (!kind.is_string() || (kind != "log" && kind != "exception")) {
        return "\"kind\" must be \"log\" or \"exception\"";
    }
    // A missing "text" arrives as null and is refused, while an empty one passes.
    const auto& text = Member(line, "text");
    if (!ShortText(text, CRASH_TEXT_LIMIT, true)) {
        return "\"text\" must be a text of at most 16384 bytes, without NUL";
    }
    CrashRecord record{
        line["time"].get<std::string>(), kind.get<std::string>(), text.get<std::string>(), receivedMs, {}};
    if (auto error = ReadOrigin(line, record.origin); !error.empty()) {
        return error;
    }
    out.crashes.push_back(std::move(record));
    return {};
}

}  // namespace

std::string ReadCollectedBatch(std::string_view body, std::int64_t receivedMs, CollectedBatch& out) {
    // Drops what an earlier call left. After an error, out still holds the lines before the bad
    // one, so it counts only when the returned text is empty.
    out = CollectedBatch{};
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string_view::npos) {
            end = body.size();
        }
        std::string_view text = body.substr(start, end - start);
        // Moves on before any continue can skip it. After a last line without a newline, start is
        // size + 1, which ends the loop too.
        start = end + 1;
        // Blank lines are counted as well, so the number in an error matches the upload.
        ++number;
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        if (text.empty()) {
            continue;
        }
        const auto where = "line " + std::to_string(number) + ": ";
        // With exceptions off, malformed JSON gives a discarded value; that is no object, so one
        // test refuses it together with valid JSON of another type.
        const auto line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) {
            return where + "not a JSON object";
        }
        if (!ShortText(Member(line, "time"), TIME_LIMIT)) {
            return where + "\"time\" must be a text of 1 to 64 bytes, without NUL";
        }
        std::string error;
        // A line with both members is read as an event.
        if (line.contains("name")) {
            error = ReadEvent(line, receivedMs, out);
        } else if (line.contains("kind")) {
            error = ReadCrash(line, receivedMs, out);
        } else {
            error = "neither an event (\"name\") nor a crash line (\"kind\")";
        }
        if (!error.empty()) {
            return where + error;
        }
    }
    // Reached with an empty body or one of blank lines only, as any other line adds a record or
    // returns an error.
    if (out.events.empty() && out.crashes.empty()) {
        return "the batch holds no lines";
    }
    return {};
}

}  // namespace Server
