/*
 * Converts milliseconds since the epoch into hour, day, week and month numbers, and converts days,
 * hours and times to and from text. Divisions that may meet negative numbers go through FloorDiv,
 * so times before 1970 land in the right bucket. Month arithmetic and day texts go by way of a
 * civil date and back. CountedTime rests on ParseLineTime and falls back to the time of arrival.
 */
#include "server/MetricTime.h"

#include <cstdio>

namespace Server {

namespace {

// Rounds down where C++ division rounds toward zero: -1 / 24 is 0 with a remainder of -1 and
// differing signs, so the result is -1. An exact -24 / 24 stays -1. b must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days from the civil date and back (proleptic Gregorian), after H. Hinnant.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, which puts the leap day last; January and February so
    // belong to the year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe
    // 135080, and 584388 + 135080 - 719468 gives day 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(y, 400);
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// Undoes DaysFromCivil. Day 59 becomes 719527, so era is 4, doe 135139, yoe 370, doy 0 and mp 0,
// which is 1970-03-01.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// The callers pass a count of 2 or 4, so the number cannot overflow.
bool Digits(std::string_view text, std::size_t at, std::size_t count, unsigned& out) {
    if (at + count > text.size()) {
        return false;
    }
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        out = out * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

unsigned DaysInMonth(std::int64_t year, unsigned month) {
    static constexpr unsigned DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

// "YYYY-MM-DD" at the start of text.
std::optional<std::int64_t> DatePart(std::string_view text) {
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // The order matters: the length is tested before any character is read, and the month before
    // DaysInMonth uses it as an index.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !Digits(text, 0, 4, year) ||
        !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    return DaysFromCivil(year, month, day);
}

}  // namespace

std::int64_t HourOf(std::int64_t ms) {
    return FloorDiv(ms, MS_PER_HOUR);
}

std::int64_t DayOf(std::int64_t ms) {
    return FloorDiv(ms, MS_PER_DAY);
}

// Day 0 gives 0 - (3 - 0) = -3, the Monday 1969-12-29.
std::int64_t WeekOf(std::int64_t day) {
    // The first day of the epoch was a Thursday, three days after a Monday.
    return day - (day + 3 - FloorDiv(day + 3, 7) * 7);
}

std::int64_t MonthOf(std::int64_t day) {
    const auto civil = CivilFromDays(day);
    return DaysFromCivil(civil.year, civil.month, 1);
}

// Any day of the month will do, since only its year and month are used.
std::int64_t NextMonth(std::int64_t monthStart) {
    const auto civil = CivilFromDays(monthStart);
    return civil.month == 12 ? DaysFromCivil(civil.year + 1, 1, 1)
                             : DaysFromCivil(civil.year, civil.month + 1, 1);
}

std::string DayText(std::int64_t day) {
    const auto civil = CivilFromDays(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(civil.year), civil.month,
                  civil.day);
    return text;
}

std::optional<std::int64_t> ParseDay(std::string_view text) {
    if (text.size() != 10) {
        return std::nullopt;
    }
    return DatePart(text);
}

std::string HourText(std::int64_t hour) {
    char text[16];
    // The remainder is taken with FloorDiv, so hour 34 is T10 of day 1 and hour -1 is T23 of day
    // -1.
    std::snprintf(text, sizeof text, "T%02lld:00Z", static_cast<long long>(hour - FloorDiv(hour, 24) * 24));
    return DayText(FloorDiv(hour, 24)) + text;
}

std::string TimeText(std::int64_t ms) {
    const std::int64_t inDay = ms - DayOf(ms) * MS_PER_DAY;
    char text[32];
    std::snprintf(text, sizeof text, "T%02lld:%02lld:%02lld.%03lldZ",
                  static_cast<long long>(inDay / MS_PER_HOUR), static_cast<long long>(inDay / 60000 % 60),
                  static_cast<long long>(inDay / 1000 % 60), static_cast<long long>(inDay % 1000));
    return DayText(DayOf(ms)) + text;
}

std::optional<std::int64_t> ParseLineTime(std::string_view text) {
    const auto day = DatePart(text);
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    // Twenty characters is the form without a fraction. Second 60, a leap second, is accepted and
    // counts as the first second of the next minute.
    if (!day || text.size() < 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second) ||
        hour > 23 || minute > 59 || second > 60 || text.back() != 'Z') {
        return std::nullopt;
    }
    std::int64_t ms = 0;
    std::size_t at = 19;
    if (text[at] == '.') {
        // Milliseconds from the first three digits of the fraction.
        std::size_t digits = 0;
        // Stops before the last character, already known to be the Z. Digits past the third are
        // checked but dropped: ".123456" gives 123.
        for (++at; at + 1 < text.size(); ++at, ++digits) {
            if (text[at] < '0' || text[at] > '9') {
                return std::nullopt;
            }
            if (digits < 3) {
                ms = ms * 10 + (text[at] - '0');
            }
        }
        if (digits == 0) {
            return std::nullopt;
        }
        // Scales a short fraction up: ".5" gives 5, then 50, then 500.
        for (; digits < 3; ++digits) {
            ms *= 10;
        }
    }
    // Without a fraction, the Z must directly follow the seconds.
    if (at != text.size() - 1) {
        return std::nullopt;
    }
    return *day * MS_PER_DAY + ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + ms;
}

std::int64_t CountedTime(std::string_view deviceTime, std::int64_t receivedMs) {
    const auto ms = ParseLineTime(deviceTime);
    // Both bounds are inclusive: a line exactly ten minutes ahead keeps its own time, and one a
    // millisecond later gets the time of arrival.
    if (ms && *ms <= receivedMs + CLOCK_AHEAD_MS && *ms >= receivedMs - OLDEST_LINE_MS) {
        return *ms;
    }
    return receivedMs;
}

}  // namespace Server
