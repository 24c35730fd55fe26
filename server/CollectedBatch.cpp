#include "server/CollectedBatch.h"

#include <nlohmann/json.hpp>

namespace Server {

namespace {

constexpr std::size_t TIME_LIMIT = 64;
constexpr std::size_t NAME_LIMIT = 100;
constexpr std::size_t VALUE_LIMIT = 1000;
constexpr std::size_t MAX_PARAMS = 25;
constexpr std::size_t CRASH_TEXT_LIMIT = 16384;

// The member `key` of a line, or null when there is none. Never a copy: copying
// a value recurses once per level, and a line may nest lists 500000 deep.
const nlohmann::json& Member(const nlohmann::json& line, const char* key) {
    static const nlohmann::json NONE;
    const auto found = line.find(key);
    return found == line.end() ? NONE : *found;
}

bool ShortText(const nlohmann::json& value, std::size_t limit, bool mayBeEmpty = false) {
    return value.is_string() && value.get_ref<const std::string&>().size() <= limit &&
           (mayBeEmpty || !value.get_ref<const std::string&>().empty());
}

std::string ReadEvent(const nlohmann::json& line, std::int64_t receivedMs, CollectedBatch& out) {
    const auto params = line.find("params");
    if (!ShortText(line["name"], NAME_LIMIT)) {
        return "\"name\" must be a text of 1 to 100 bytes";
    }
    if (params == line.end() || !params->is_array() || params->size() > MAX_PARAMS) {
        return "\"params\" must be a list of at most 25 pairs";
    }
    for (const auto& pair : *params) {
        if (!pair.is_array() || pair.size() != 2 || !ShortText(pair[0], NAME_LIMIT) ||
            !(ShortText(pair[1], VALUE_LIMIT, true) || pair[1].is_number_integer())) {
            return "each parameter must be [name, text or integer]";
        }
    }
    out.events.push_back({line["time"].get<std::string>(), line["name"].get<std::string>(),
                          params->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                          receivedMs});
    return {};
}

std::string ReadCrash(const nlohmann::json& line, std::int64_t receivedMs, CollectedBatch& out) {
    const auto& kind = line["kind"];
    if (!kind.is_string() || (kind != "log" && kind != "exception")) {
        return "\"kind\" must be \"log\" or \"exception\"";
    }
    const auto& text = Member(line, "text");
    if (!ShortText(text, CRASH_TEXT_LIMIT, true)) {
        return "\"text\" must be a text of at most 16384 bytes";
    }
    out.crashes.push_back(
        {line["time"].get<std::string>(), kind.get<std::string>(), text.get<std::string>(), receivedMs});
    return {};
}

}  // namespace

std::string ReadCollectedBatch(std::string_view body, std::int64_t receivedMs, CollectedBatch& out) {
    out = CollectedBatch{};
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string_view::npos) {
            end = body.size();
        }
        std::string_view text = body.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        if (text.empty()) {
            continue;
        }
        const auto where = "line " + std::to_string(number) + ": ";
        const auto line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) {
            return where + "not a JSON object";
        }
        if (!ShortText(Member(line, "time"), TIME_LIMIT)) {
            return where + "\"time\" must be a text of 1 to 64 bytes";
        }
        std::string error;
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
    if (out.events.empty() && out.crashes.empty()) {
        return "the batch holds no lines";
    }
    return {};
}

}  // namespace Server
