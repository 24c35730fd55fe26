/*
 * Turns the query parameters of a request into one MetricsRequest, checking the values it takes on
 * the way. ReadMetricsQuery resets the request, refuses unknown names, lets ReadRange settle the
 * days and hours, and then reads the optional filters. The first problem met ends the work with
 * its text, and the request may then be half filled, so callers must look at the text before using
 * it.
 */
#include "server/MetricsQuery.h"

#include <algorithm>

#include "server/MetricTime.h"

namespace Server {

namespace {

// The error texts below spell these two limits out as numbers, so they have to be changed
// together.
constexpr std::size_t VERSION_LIMIT = 32;
constexpr std::size_t EVENT_LIMIT = 100;

bool IsVersion(const std::string& text) {
    return !text.empty() && text.size() <= VERSION_LIMIT && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
               c == '-' || c == '+' || c == '_';
    });
}

std::string ReadRange(const Form& query, std::int64_t nowMs, MetricsRequest& out) {
    const auto from = query.find("from");
    const auto to = query.find("to");
    const auto range = query.find("range");
    const std::int64_t today = DayOf(nowMs);
    if (range != query.end() && (from != query.end() || to != query.end())) {
        return "give either range or from and to";
    }
    if (from != query.end() || to != query.end()) {
        if (from == query.end() || to == query.end()) {
            return "from and to go together";
        }
        const auto first = ParseDay(from->second);
        const auto last = ParseDay(to->second);
        if (!first || !last) {
            return "from and to are days: YYYY-MM-DD";
        }
        if (*first > *last) {
            return "from is after to";
        }
        // Both ends count, hence the + 1: the same day given twice is a range of one day.
        if (*last - *first + 1 > MAX_DAYS) {
            return "a range is at most " + std::to_string(MAX_DAYS) + " days";
        }
        out.firstDay = *first;
        out.lastDay = *last;
    } else {
        const std::string name = range == query.end() ? "7d" : range->second;
        if (name == "24h") {
            out.hourly = true;
            out.lastHour = HourOf(nowMs);
            // The current hour is the last of the 24, so at hour 1000 the range is 977 to 1000. It
            // mostly touches two days, and firstDay is taken from the first hour.
            out.firstHour = out.lastHour - (HOURS_PER_DAY - 1);
            out.firstDay = out.firstHour / HOURS_PER_DAY;
            out.lastDay = today;
            return {};
        }
        const std::int64_t days = name == "7d" ? 7 : name == "30d" ? 30 : name == "90d" ? 90 : 0;
        if (days == 0) {
            return "range is one of 24h, 7d, 30d, 90d";
        }
        out.firstDay = today - days + 1;
        out.lastDay = today;
    }
    // The hours cover the days in full: days 2 to 3 give hours 48 to 95. The 24h case has returned
    // before this with its own hours.
    out.firstHour = out.firstDay * HOURS_PER_DAY;
    out.lastHour = out.lastDay * HOURS_PER_DAY + HOURS_PER_DAY - 1;
    return {};
}

}  // namespace

std::string ReadMetricsQuery(const Form& query, std::int64_t nowMs, MetricsRequest& out) {
    out = MetricsRequest{};
    out.nowMs = nowMs;
    for (const auto& [name, value] : query) {
        if (name != "from" && name != "to" && name != "range" && name != "version" &&
            name != "test_devices" && name != "event" && name != "table") {
            return "unknown parameter \"" + name + "\"";
        }
    }
    if (auto error = ReadRange(query, nowMs, out); !error.empty()) {
        return error;
    }
    if (const auto version = query.find("version"); version != query.end()) {
        // A version that is set but empty asks for the lines that named none, while one left unset
        // asks for all versions.
        if (version->second == UNKNOWN_VERSION) {
            out.version = std::string();
        } else if (IsVersion(version->second)) {
            out.version = version->second;
        } else {
            return "version is 1 to 32 letters, digits and . - + _ (or \"unknown\")";
        }
    }
    if (const auto test = query.find("test_devices"); test != query.end()) {
        if (test->second != "0" && test->second != "1") {
            return "test_devices is 0 or 1";
        }
        out.testDevices = test->second == "1";
    }
    if (const auto event = query.find("event"); event != query.end()) {
        if (event->second.empty() || event->second.size() > EVENT_LIMIT) {
            return "event is a name of 1 to 100 bytes";
        }
        out.event = event->second;
    }
    return {};
}

}  // namespace Server
