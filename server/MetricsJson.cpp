/*
 * Turns the collected Metrics into the JSON answer, section by section. Buckets become day or hour
 * texts, and rates are worked out here from the raw counts, with null where there is nothing to
 * divide by. Active devices are filled out with zeros for the empty days or hours, and lengths and
 * placements come from fixed lists, so those entries are present even without data. MetricsCsv
 * reads the result by its member names, which must stay in step with the columns there.
 */
#include "server/MetricsJson.h"

#include "server/MetricTime.h"
#include "server/MetricsQuery.h"

namespace Server {

namespace {

// A share of nothing is null rather than 0, so "no games" can be told from "no game won". 3 of 4
// gives 0.75; the value is not rounded.
nlohmann::json Share(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) {
        return nullptr;
    }
    return static_cast<double>(part) / static_cast<double>(whole);
}

// name is the member that holds the date. Weeks and months can use DayText too, as their bucket is
// the number of their first day.
nlohmann::json Days(const std::vector<BucketValue>& values, const char* name) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& value : values) {
        out.push_back({{name, DayText(value.bucket)}, {"devices", value.value}});
    }
    return out;
}

// Every day of the range up to today, with the days that had nobody as 0.
std::vector<BucketValue> EveryDay(const Metrics& metrics, const std::vector<BucketValue>& values) {
    std::vector<BucketValue> out;
    // Days still to come are left out instead of shown as 0. With a range of days 10 to 14, today
    // being 12 and values for 10 and 12, the result has days 10, 11 and 12, with 0 for day 11.
    const auto lastDay = std::min(metrics.request.lastDay, DayOf(metrics.request.nowMs));
    auto next = values.begin();
    for (auto day = metrics.request.firstDay; day <= lastDay; ++day) {
        // One pass through both: next only moves forward, so values must be sorted by bucket,
        // lowest first. A value out of order would be skipped and its day shown as 0.
        while (next != values.end() && next->bucket < day) {
            ++next;
        }
        out.push_back({day, next != values.end() && next->bucket == day ? next->value : 0});
    }
    return out;
}

nlohmann::json Sessions(const Metrics& metrics) {
    nlohmann::json lengths = nlohmann::json::object();
    // These names must match the keys of sessionLengths; a class not listed here is left out of
    // the answer. The JSON object sorts its members by name, so "15-30m" comes before "5-15m"
    // whatever the order here.
    for (const char* name : {"0-1m", "1-5m", "5-15m", "15-30m", "30-60m", "60m+"}) {
        const auto found = metrics.sessionLengths.find(name);
        lengths[name] = found == metrics.sessionLengths.end() ? 0 : found->second;
    }
    // Both averages are null when their divisor is 0. Two sessions of 90000 ms together give an
    // average of 45 seconds.
    return {
        {"total", metrics.sessionsTotal},
        {"per_device", metrics.activeDevices > 0 ? nlohmann::json(static_cast<double>(metrics.sessionsTotal) /
                                                                  static_cast<double>(metrics.activeDevices))
                                                 : nlohmann::json(nullptr)},
        {"average_seconds", metrics.sessionsTotal > 0
                                ? nlohmann::json(static_cast<double>(metrics.sessionMsTotal) / 1000.0 /
                                                 static_cast<double>(metrics.sessionsTotal))
                                : nlohmann::json(nullptr)},
        {"lengths", lengths}};
}

nlohmann::json Games(const Metrics& metrics) {
    std::int64_t games = 0;
    std::int64_t won = 0;
    nlohmann::json byLength = nlohmann::json::object();
    // The totals are summed from these four lengths alone, so they agree with by_length; a length
    // under another key would count in neither.
    for (const char* length : {"3", "4", "5", "-1"}) {
        const auto found = metrics.gamesByLength.find(length);
        const GameFigures figures = found == metrics.gamesByLength.end() ? GameFigures{} : found->second;
        byLength[length] = {
            {"games", figures.games}, {"won", figures.won}, {"win_rate", Share(figures.won, figures.games)}};
        games += figures.games;
        won += figures.won;
    }
    // The overall rate comes from the sums, not from the mean of the four rates: 1 won of 1 and 0
    // won of 3 give 0.25, not 0.5.
    return {{"total", games}, {"won", won}, {"win_rate", Share(won, games)}, {"by_length", byLength}};
}

nlohmann::json Series(const Metrics& metrics) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& bucket : metrics.series) {
        // Each entry names its bucket "hour" or "day" after the kind of range. The buckets are
        // written as they come, with no gaps filled here.
        out.push_back({{metrics.request.hourly ? "hour" : "day",
                        metrics.request.hourly ? HourText(bucket.bucket) : DayText(bucket.bucket)},
                       {"sessions", bucket.sessions},
                       {"average_session_seconds",
                        bucket.sessions > 0 ? nlohmann::json(static_cast<double>(bucket.sessionMs) / 1000.0 /
                                                             static_cast<double>(bucket.sessions))
                                            : nlohmann::json(nullptr)},
                       {"games", bucket.games},
                       {"won", bucket.won},
                       {"win_rate", Share(bucket.won, bucket.games)},
                       {"events", bucket.events},
                       {"crashes", bucket.crashes},
                       {"ads_shown", bucket.adsShown},
                       {"ads_clicked", bucket.adsClicked}});
    }
    return out;
}

}  // namespace

// Gives lines that named no version a readable name. The range, the version table and the crash
// groups all use it, so the same version reads alike in each.
std::string VersionName(const std::string& version) {
    return version.empty() ? UNKNOWN_VERSION : version;
}

nlohmann::json MetricsJson(const Metrics& metrics) {
    const auto& request = metrics.request;
    nlohmann::json out;
    // The hours are written for a range of days as well; "hourly" tells a reader which pair of
    // bounds applies.
    out["range"] = {{"from", DayText(request.firstDay)},
                    {"to", DayText(request.lastDay)},
                    {"hourly", request.hourly},
                    {"first_hour", HourText(request.firstHour)},
                    {"last_hour", HourText(request.lastHour)}};
    // Null means all versions, while an empty version in the request means the lines that named
    // none.
    out["version"] =
        request.version ? nlohmann::json(VersionName(*request.version)) : nlohmann::json(nullptr);
    out["test_devices"] = request.testDevices;

    // New devices may be summed over the days because a device is first seen once. Active devices
    // may not: one active on two days would count twice, so that total comes ready made in
    // activeDevices.
    std::int64_t newDevices = 0;
    for (const auto& day : metrics.newByDay) {
        newDevices += day.value;
    }
    out["totals"] = {{"active_devices", metrics.activeDevices}, {"new_devices", newDevices}};
    // Only this daily list is filled out with zeros; the weekly, monthly and new-device lists hold
    // just the buckets they were given.
    out["active_devices"] = Days(EveryDay(metrics, metrics.activeByDay), "day");
    out["active_devices_weekly"] = Days(metrics.activeByWeek, "week");
    out["active_devices_monthly"] = Days(metrics.activeByMonth, "month");
    out["new_devices"] = Days(metrics.newByDay, "day");
    if (request.hourly) {
        nlohmann::json hours = nlohmann::json::array();
        auto next = metrics.activeByHour.begin();
        // Walks like EveryDay and needs activeByHour sorted in the same way, but runs to the last
        // hour asked for without stopping at the present.
        for (auto hour = request.firstHour; hour <= request.lastHour; ++hour) {
            while (next != metrics.activeByHour.end() && next->bucket < hour) {
                ++next;
            }
            hours.push_back(
                {{"hour", HourText(hour)},
                 {"devices", next != metrics.activeByHour.end() && next->bucket == hour ? next->value : 0}});
        }
        out["active_devices_hourly"] = hours;
    }

    nlohmann::json retention = nlohmann::json::array();
    for (const auto& row : metrics.retention) {
        nlohmann::json entry = {{"day", DayText(row.day)}, {"new_devices", row.cohort}};
        for (std::size_t k = 0; k < RetentionRow::AFTER.size(); ++k) {
            // Makes d1, d7 and d30 from AFTER. The retention table in the CSV export lists these
            // names itself, so a change to AFTER must be made there too.
            const auto name = "d" + std::to_string(RetentionRow::AFTER[k]);
            // Null marks a day that has not come yet, as opposed to 0 devices back. On a known day
            // with an empty cohort, the share is null but the count is still given.
            entry[name] = row.known[k] ? Share(row.back[k], row.cohort) : nlohmann::json(nullptr);
            entry[name + "_devices"] = row.known[k] ? nlohmann::json(row.back[k]) : nlohmann::json(nullptr);
        }
        retention.push_back(entry);
    }
    out["retention"] = retention;

    out["sessions"] = Sessions(metrics);
    out["games"] = Games(metrics);
    out["series"] = Series(metrics);

    nlohmann::json ads = nlohmann::json::object();
    // A placement outside this list is not reported, and one without data gets zeros and null
    // rates.
    for (const char* placement : {"video", "scoreboardInterstitial", "defaultBanner"}) {
        const auto found = metrics.ads.find(placement);
        const AdFigures figures = found == metrics.ads.end() ? AdFigures{} : found->second;
        // The two rates have different bases: allowed_rate is measured against the times asked,
        // click_through against the times shown.
        ads[placement] = {{"asked", figures.asked},
                          {"allowed", figures.allowed},
                          {"shown", figures.shown},
                          {"clicked", figures.clicked},
                          {"allowed_rate", Share(figures.allowed, figures.asked)},
                          {"click_through", Share(figures.clicked, figures.shown)}};
    }
    out["ads"] = ads;

    nlohmann::json versions = nlohmann::json::object();
    for (const auto& [version, figures] : metrics.versions) {
        versions[VersionName(version)] = {{"devices", figures.devices},
                                          {"games", figures.games},
                                          {"crashes", figures.crashes},
                                          {"sessions", figures.sessions},
                                          {"events", figures.events}};
    }
    out["versions"] = versions;

    nlohmann::json groups = nlohmann::json::array();
    // An array keeps the order of crashGroups, which an object sorted by key would lose.
    for (const auto& group : metrics.crashGroups) {
        nlohmann::json names = nlohmann::json::array();
        for (const auto& version : group.versions) {
            names.push_back(VersionName(version));
        }
        // first_seen and last_seen are formatted here from milliseconds, while sample_time is
        // passed on as the text it already is.
        groups.push_back({{"fingerprint", group.fingerprint},
                          {"kind", group.kind},
                          {"count", group.count},
                          {"devices", group.devices},
                          {"first_seen", TimeText(group.firstMs)},
                          {"last_seen", TimeText(group.lastMs)},
                          {"versions", names},
                          {"sample", group.sample},
                          {"sample_time", group.sampleTime}});
    }
    out["crash_groups"] = groups;

    nlohmann::json events = nlohmann::json::array();
    // A list of pairs rather than an object keyed by name, so that the events stay in the order
    // they were given.
    for (const auto& [name, count] : metrics.events) {
        events.push_back({{"name", name}, {"count", count}});
    }
    out["events"] = events;
    // Both members are absent when no event was asked for, so a reader must test for them; the CSV
    // export then gives a header without rows.
    if (!request.event.empty()) {
        nlohmann::json params = nlohmann::json::array();
        for (const auto& param : metrics.eventParams) {
            params.push_back({{"param", param.param}, {"value", param.value}, {"count", param.count}});
        }
        out["event"] = request.event;
        out["event_params"] = params;
    }
    return out;
}

}  // namespace Server
