/*
 * Turns the preference document into typed values and back, using the one-key object around each
 * value as its type tag. Parse sorts entries into two maps: those ValueOf accepts become values,
 * and the others are kept as JSON text. Serialize must be given both maps again, or the kept
 * entries vanish from the next save. Failures come back as `reason` or an empty optional, not as
 * exceptions from the JSON library.
 */
#include "platform/files/PreferenceFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// The value of one {"type": value} entry, or none when it is not one we write.
std::optional<PreferenceFile::Value> ValueOf(const nlohmann::json& entry) {
    // Exactly one key, as {"int": 1, "float": 2} would leave the type ambiguous.
    if (!entry.is_object() || entry.size() != 1) {
        return std::nullopt;
    }
    const auto only = entry.begin();
    const std::string& type = only.key();
    const nlohmann::json& value = only.value();
    if (type == "int") {
        constexpr auto LOW = std::numeric_limits<std::int32_t>::min();
        constexpr auto HIGH = std::numeric_limits<std::int32_t>::max();
        // Unsigned first: a number beyond int64 would wrap when read as one.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            return number <= static_cast<std::uint64_t>(HIGH)
                       ? std::optional<PreferenceFile::Value>(static_cast<std::int32_t>(number))
                       : std::nullopt;
        }
        // Negative numbers arrive here, since the library parses non-negative ones as unsigned;
        // 3.0 is a float to it and is refused.
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            return number >= LOW && number <= HIGH
                       ? std::optional<PreferenceFile::Value>(static_cast<std::int32_t>(number))
                       : std::nullopt;
        }
        return std::nullopt;
    }
    // Whole numbers are accepted too, so {"float": 1} loads as 1.0.
    if (type == "float" && value.is_number()) {
        const auto number = value.get<double>();
        // Checked as a double because 1e39 fits there but not in a float.
        if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))) {
            return std::nullopt;  // would load as infinity, and save as null
        }
        return static_cast<float>(number);
    }
    if (type == "string" && value.is_string()) {
        return value.get<std::string>();
    }
    return std::nullopt;
}

// The document's "version"; a number beyond int counts as the largest one.
int VersionOf(const nlohmann::json& document) {
    constexpr std::int64_t LOW = std::numeric_limits<int>::min();
    constexpr std::int64_t HIGH = std::numeric_limits<int>::max();
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer()) {
        return PreferenceFile::FORMAT_VERSION;
    }
    // is_number_integer() is true for unsigned numbers too; 2^63 read as int64 would turn negative
    // and clamp to the smallest int instead of the largest.
    if (version->is_number_unsigned()) {
        return static_cast<int>(std::min<std::uint64_t>(version->get<std::uint64_t>(), HIGH));
    }
    return static_cast<int>(std::clamp<std::int64_t>(version->get<std::int64_t>(), LOW, HIGH));
}

}  // namespace

PreferenceFile::Parsed PreferenceFile::Parse(std::string_view text) {
    Parsed parsed;
    // With false as the last argument a syntax error gives a discarded value instead of throwing.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        parsed.reason = "not JSON";
        return parsed;
    }
    if (!document.is_object() || !document.contains("values") || !document["values"].is_object()) {
        parsed.reason = "no \"values\" object";
        return parsed;
    }
    parsed.readable = true;
    parsed.version = VersionOf(document);
    for (const auto& [key, entry] : document["values"].items()) {
        if (auto value = ValueOf(entry)) {
            parsed.values.emplace(key, std::move(*value));
        } else {
            parsed.kept.emplace(key, entry.dump());
        }
    }
    return parsed;
}

std::optional<std::string> PreferenceFile::Serialize(const Values& values, const KeptEntries& kept) {
    nlohmann::json entries = nlohmann::json::object();
    // Kept entries go in first so that a value with the same key overwrites them.
    for (const auto& [key, text] : kept) {
        auto entry = nlohmann::json::parse(text, nullptr, false);
        if (!entry.is_discarded()) {  // what Parse kept always is JSON
            entries[key] = std::move(entry);
        }
    }
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            // The library reads a list of pairs that each start with a string as an object, so
            // this gives {"int": 3}, not an array.
            entries[key] = {{"int", *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            if (!std::isfinite(*f)) {
                return std::nullopt;  // JSON has no infinity: it would be written as null
            }
            // A float widens to double exactly and narrows back unchanged: 1.2f is written as
            // 1.2000000476837158.
            entries[key] = {{"float", *f}};
        } else {
            entries[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    const nlohmann::json document = {{"version", FORMAT_VERSION}, {"values", entries}};
    try {
        return document.dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {  // a key or string that is not UTF-8
        return std::nullopt;
    }
}

}  // namespace platform
