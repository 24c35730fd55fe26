#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The figures of the metrics views, for one range of days (or, for the last
// 24 hours, of hours), one version or all, with or without test devices.
namespace Server {

struct MetricsRequest {
    bool hourly = false;  // the range is the hours below rather than whole days
    std::int64_t firstDay = 0;
    std::int64_t lastDay = 0;  // inclusive
    std::int64_t firstHour = 0;
    std::int64_t lastHour = 0;           // inclusive
    std::optional<std::string> version;  // only this version ("" for lines that named none)
    bool testDevices = false;            // count test devices too
    std::string event;                   // the explorer's event, whose parameter values are counted
    std::int64_t nowMs = 0;
};

struct BucketValue {
    std::int64_t bucket = 0;  // a day, an hour, a week's Monday or a month's first day
    std::int64_t value = 0;
};

// Per day (or hour) of the range.
struct MetricsBucket {
    std::int64_t bucket = 0;
    std::int64_t sessions = 0;
    std::int64_t sessionMs = 0;
    std::int64_t games = 0;
    std::int64_t won = 0;
    std::int64_t events = 0;
    std::int64_t crashes = 0;
    std::int64_t adsShown = 0;
    std::int64_t adsClicked = 0;
};

struct RetentionRow {
    std::int64_t day = 0;
    std::int64_t cohort = 0;  // devices first seen that day
    static constexpr std::array<int, 3> AFTER = {1, 7, 30};
    std::array<std::int64_t, 3> back{};  // of them, seen again that many days later
    std::array<bool, 3> known{};         // that day has come
};

struct GameFigures {
    std::int64_t games = 0;
    std::int64_t won = 0;
};

struct AdFigures {
    std::int64_t asked = 0;
    std::int64_t allowed = 0;
    std::int64_t shown = 0;
    std::int64_t clicked = 0;
};

struct VersionFigures {
    std::int64_t devices = 0;
    std::int64_t games = 0;
    std::int64_t crashes = 0;
    std::int64_t sessions = 0;
    std::int64_t events = 0;
};

struct CrashGroupFigures {
    std::string fingerprint;
    std::string kind;
    std::int64_t count = 0;
    std::int64_t devices = 0;
    std::int64_t firstMs = 0;  // over all time
    std::int64_t lastMs = 0;
    std::vector<std::string> versions;
    std::string sample;
    std::string sampleTime;
};

struct ParamCount {
    std::string param;
    std::string value;
    std::int64_t count = 0;
};

struct Metrics {
    MetricsRequest request;
    std::int64_t activeDevices = 0;  // distinct over the whole range
    std::vector<BucketValue> activeByDay;
    std::vector<BucketValue> activeByWeek;
    std::vector<BucketValue> activeByMonth;
    std::vector<BucketValue> activeByHour;  // hourly ranges only
    std::vector<BucketValue> newByDay;
    std::vector<RetentionRow> retention;
    std::vector<MetricsBucket> series;  // per day, or per hour for an hourly range
    std::int64_t sessionsTotal = 0;
    std::int64_t sessionMsTotal = 0;
    std::map<std::string, std::int64_t> sessionLengths;        // length class → sessions
    std::map<std::string, GameFigures> gamesByLength;          // "3", "4", "5", "-1"
    std::map<std::string, AdFigures> ads;                      // placement
    std::map<std::string, VersionFigures> versions;            // "" for no version named
    std::vector<CrashGroupFigures> crashGroups;                // most frequent first
    std::vector<std::pair<std::string, std::int64_t>> events;  // name, count; most first
    std::vector<ParamCount> eventParams;
    std::vector<std::string> versionsSeen;  // every version ever seen, for choosing one

    static constexpr std::size_t CRASH_GROUP_LIMIT = 50;
};

}  // namespace Server
