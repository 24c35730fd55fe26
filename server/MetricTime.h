#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The calendar the figures are counted in: UTC hours and days numbered from the
// epoch, weeks starting on Monday and months on their first day, both named by
// the number of their first day.
namespace Server {

constexpr std::int64_t MS_PER_HOUR = 3600000;
constexpr std::int64_t MS_PER_DAY = 24 * MS_PER_HOUR;
constexpr std::int64_t HOURS_PER_DAY = 24;

std::int64_t HourOf(std::int64_t ms);
std::int64_t DayOf(std::int64_t ms);
std::int64_t WeekOf(std::int64_t day);   // the Monday on or before day
std::int64_t MonthOf(std::int64_t day);  // the first of day's month
std::int64_t NextMonth(std::int64_t monthStart);

// "2026-12-24" and back; nullopt for anything else (a 30th of February too).
std::string DayText(std::int64_t day);
std::optional<std::int64_t> ParseDay(std::string_view text);
// "2026-12-24T10:00Z" for an hour number.
std::string HourText(std::int64_t hour);
// "2026-12-24T10:00:00.123Z".
std::string TimeText(std::int64_t ms);

// The time a device wrote on a line ("2026-12-24T10:00:00.123Z", the fraction
// optional), in milliseconds; nullopt when it is not in that form.
std::optional<std::int64_t> ParseLineTime(std::string_view text);

// When a line is counted: the device's own time when it is believable, that is
// not after the line arrived (give or take a clock a little fast) and not so
// old that a wrong clock is likelier than a long-kept spool; else when it arrived.
std::int64_t CountedTime(std::string_view deviceTime, std::int64_t receivedMs);

constexpr std::int64_t CLOCK_AHEAD_MS = 10 * 60 * 1000;
constexpr std::int64_t OLDEST_LINE_MS = 30 * MS_PER_DAY;

}  // namespace Server
