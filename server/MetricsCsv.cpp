/*
 * Exports parts of the metrics JSON as CSV tables, driven by one list of table descriptions.
 * MetricsCsv finds the description by name, follows its JSON pointer, and writes a header and then
 * a row per element or member. Column names double as the member names looked up in the JSON, so a
 * member renamed there without its column here leaves that column empty.
 */
#include "server/MetricsCsv.h"

namespace Server {

namespace {

// A table: where it is in the answer, and its columns. A list gives a row per
// element; an object a row per member, its name in the first column.
struct TableSpec {
    const char* name;
    const char* pointer;
    std::vector<std::string> columns;
    // When set, the first column is filled from the member's key, and its column name serves only
    // as a heading. The part must then be a JSON object, as a list has no keys to read.
    bool keyed = false;
};

const std::vector<TableSpec>& Specs() {
    // A series row holds either "day" or "hour", depending on the range, so one of these two
    // columns stays empty throughout a table.
    static const std::vector<TableSpec> specs = {
        {"active_devices", "/active_devices", {"day", "devices"}},
        {"active_devices_weekly", "/active_devices_weekly", {"week", "devices"}},
        {"active_devices_monthly", "/active_devices_monthly", {"month", "devices"}},
        {"active_devices_hourly", "/active_devices_hourly", {"hour", "devices"}},
        {"new_devices", "/new_devices", {"day", "devices"}},
        {"retention", "/retention", {"day", "new_devices", "d1", "d7", "d30"}},
        {"series",
         "/series",
         {"day", "hour", "sessions", "average_session_seconds", "games", "won", "win_rate", "events",
          "crashes", "ads_shown", "ads_clicked"}},
        {"session_lengths", "/sessions/lengths", {"length", "sessions"}, true},
        {"games", "/games/by_length", {"rounds", "games", "won", "win_rate"}, true},
        {"ads",
         "/ads",
         {"placement", "asked", "allowed", "shown", "clicked", "allowed_rate", "click_through"},
         true},
        {"versions", "/versions", {"version", "devices", "games", "crashes", "sessions", "events"}, true},
        {"crash_groups",
         "/crash_groups",
         {"fingerprint", "kind", "count", "devices", "first_seen", "last_seen", "versions", "sample"}},
        {"events", "/events", {"name", "count"}},
        {"event_params", "/event_params", {"param", "value", "count"}},
    };
    return specs;
}

// Null becomes an empty cell, so a rate that could not be worked out does not read as 0. Numbers
// are written bare, and so a negative number does not get the formula prefix that text would.
std::string Cell(const nlohmann::json& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return CsvCell(value.get_ref<const std::string&>());
    }
    // A list, such as the versions of a crash group, becomes one cell with spaces between its
    // items. It is escaped after joining, so the cell is quoted as a whole.
    if (value.is_array()) {
        std::string joined;
        for (const auto& item : value) {
            joined +=
                (joined.empty() ? "" : " ") + (item.is_string() ? item.get<std::string>() : item.dump());
        }
        return CsvCell(joined);
    }
    return value.dump();
}

// Joins the cells as they are; the caller must have escaped them already.
void Row(std::string& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out += (i == 0 ? "" : ",") + cells[i];
    }
    out += "\r\n";
}

}  // namespace

const std::vector<std::string>& MetricsTableNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& spec : Specs()) {
            out.emplace_back(spec.name);
        }
        return out;
    }();
    return names;
}

std::string CsvCell(std::string_view text) {
    const bool formula =
        !text.empty() && (text.front() == '=' || text.front() == '+' || text.front() == '-' ||
                          text.front() == '@' || text.front() == '\t' || text.front() == '\r');
    const bool quoted = formula || text.find_first_of(",\"\r\n") != std::string_view::npos;
    if (!quoted) {
        return std::string(text);
    }
    // A quote inside the text is doubled, so a"b becomes "a""b", and =A1 becomes "'=A1".
    std::string out = formula ? "\"'" : "\"";
    for (char c : text) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

bool MetricsCsv(const nlohmann::json& metrics, const std::string& table, std::string& out) {
    const TableSpec* spec = nullptr;
    for (const auto& candidate : Specs()) {
        if (table == candidate.name) {
            spec = &candidate;
        }
    }
    // Returns before out is cleared, so an unknown table leaves it untouched.
    if (spec == nullptr) {
        return false;
    }
    out.clear();
    Row(out, spec->columns);
    const nlohmann::json::json_pointer where(spec->pointer);
    if (!metrics.contains(where)) {
        return true;  // asked for hours of a range in days, or parameters of no event: no rows
    }
    const auto& part = metrics.at(where);
    for (auto item = part.begin(); item != part.end(); ++item) {
        std::vector<std::string> cells;
        for (std::size_t c = 0; c < spec->columns.size(); ++c) {
            if (spec->keyed && c == 0) {
                // The key is text, so the "-1" of the games table counts as a formula start and is
                // written "'-1".
                cells.push_back(CsvCell(item.key()));
            } else if (item->is_object()) {
                // A member that is missing from the element falls back to null and so gives an
                // empty cell, which keeps the row as wide as the header.
                cells.push_back(Cell(item->value(spec->columns[c], nlohmann::json())));
            } else {
                cells.push_back(Cell(*item));  // a member that is a plain number
            }
        }
        Row(out, cells);
    }
    return true;
}

}  // namespace Server
