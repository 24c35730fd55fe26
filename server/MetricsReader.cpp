/*
 * Answers one metrics request by querying summed roll-up rows and sets of device numbers, and
 * gathers the results in a Metrics value. The constructor settles whether the range is walked in
 * hours or days, and Read then runs the steps that fill the result. Plain counts can be added over
 * versions and time, so they come through Sums. Distinct devices cannot be added that way, so they
 * come from rows kept per span or from a count over the united sets.
 */
#include "server/MetricsReader.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "server/MetricTime.h"
#include "server/RollupCounter.h"
#include "server/RollupNames.h"
#include "server/SqlText.h"

namespace Server {

namespace {

// Text that does not start with a number gives 0 rather than an error.
std::int64_t Number(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

}  // namespace

// The three lists cover the range without overlap. For 2024-01-20 to 2024-03-05 the month is
// February, the week is the one from Monday 22 January, and the single days are 20, 21 and 29 to
// 31 January and 1 to 5 March.
MetricsReader::DayCover MetricsReader::CoverDays(std::int64_t first, std::int64_t last) {
    DayCover cover;
    // A month counts only when the range holds its first day, so a range starting mid-month begins
    // its search at the next one.
    std::int64_t month = MonthOf(first) == first ? first : NextMonth(MonthOf(first));
    for (; NextMonth(month) - 1 <= last; month = NextMonth(month)) {
        cover.months.push_back(month);
    }
    const auto weeksAndDays = [&](std::int64_t from, std::int64_t to) {
        for (auto day = from; day <= to;) {
            // A week that would run past the end of its stretch is split into days, since its set
            // would bring in devices from outside the range or from a month already covered.
            if (WeekOf(day) == day && day + 6 <= to) {
                cover.weeks.push_back(day);
                day += 7;
            } else {
                cover.days.push_back(day++);
            }
        }
    };
    // The months found follow one another without a gap, so only the stretch before the first and
    // the one after the last are left to cover.
    if (cover.months.empty()) {
        weeksAndDays(first, last);
    } else {
        weeksAndDays(first, cover.months.front() - 1);
        weeksAndDays(NextMonth(cover.months.back()), last);
    }
    return cover;
}

// mFirst and mLast are in the unit mSpan names, hour numbers or day numbers, and must not be mixed
// with mToday, which is a day number in both cases.
MetricsReader::MetricsReader(SqlSession& session, const MetricsRequest& request)
    : mSession(session),
      mRequest(request),
      mSpan(request.hourly ? Rollup::HOUR : Rollup::DAY),
      mFirst(request.hourly ? request.firstHour : request.firstDay),
      mLast(request.hourly ? request.lastHour : request.lastDay),
      mToday(DayOf(request.nowMs)) {}

// Gives one entry per bucket, version, key1 and key2, with the remaining differences between rows
// added up. Bounds are included and must be in the unit of the span passed, which need not be
// mSpan. The rows come in no set order, so callers add them into maps or look up their bucket.
std::vector<MetricsReader::Sum> MetricsReader::Sums(const char* metric, const char* span, std::int64_t first,
                                                    std::int64_t last) {
    std::string where = "metric = $1 AND span_kind = $2 AND bucket >= $3 AND bucket <= $4";
    std::vector<SqlValue> params = {std::string(metric), std::string(span), first, last};
    if (mRequest.version) {
        where += " AND game_version = $5";
        params.emplace_back(*mRequest.version);
    }
    // With test devices wanted there is no condition at all, so both kinds of rows are added
    // together.
    if (!mRequest.testDevices) {
        where += " AND test = " + std::to_string(Rollup::NOT_TEST);
    }
    std::vector<Sum> out;
    for (const auto& row :
         mSession.Run("SELECT bucket, game_version, key1, key2, SUM(amount) FROM " +
                          RollupCounter::Sums("bucket, game_version, key1, key2, amount", where) +
                          " GROUP BY bucket, game_version, key1, key2",
                      params)) {
        out.push_back({Number(row[0]), row[1], row[2], row[3], Number(row[4])});
    }
    return out;
}

// A device that used two versions would be counted twice if the version rows were added, so
// without a version filter the rows kept under ANY_VERSION are read instead. The test column is
// always matched for the same reason: ALL_DEVICES has its own rows. Buckets without rows are left
// out of the result, not given as 0.
std::vector<BucketValue> MetricsReader::DistinctPerBucket(const char* span, std::int64_t first,
                                                          std::int64_t last) {
    const auto rows = mSession.Run(
        "SELECT bucket, SUM(amount) FROM " +
            RollupCounter::Sums("bucket, amount",
                                "metric = $1 AND span_kind = $2 AND bucket >= $3 AND bucket <= $4 AND "
                                "game_version = $5 AND test = $6 AND key1 = '' AND key2 = '' AND key3 = ''") +
            " GROUP BY bucket ORDER BY bucket",
        {std::string(Rollup::DEVICES), std::string(span), first, last,
         mRequest.version.value_or(Rollup::ANY_VERSION),
         std::int64_t{mRequest.testDevices ? Rollup::ALL_DEVICES : Rollup::NOT_TEST}});
    std::vector<BucketValue> out;
    for (const auto& row : rows) {
        out.push_back({Number(row[0]), Number(row[1])});
    }
    return out;
}

// Collects the device numbers of all parts of the range and counts each number once, however many
// parts it appears in.
std::int64_t MetricsReader::DistinctOverRange(const char* metric, const std::string& key,
                                              const std::string& version) {
    // The range as whole months, whole weeks and single days (for days), so
    // that each device is met about once per month rather than once per day.
    std::vector<std::pair<const char*, std::vector<std::int64_t>>> parts;
    // Only the daily device figure uses month and week sets. Hourly ranges and other metrics list
    // each bucket of the range one by one.
    if (mRequest.hourly || std::string(metric) != Rollup::DEVICES) {
        std::vector<std::int64_t> buckets;
        for (auto bucket = mFirst; bucket <= mLast; ++bucket) {
            buckets.push_back(bucket);
        }
        parts.emplace_back(mSpan, buckets);
    } else {
        const auto cover = CoverDays(mFirst, mLast);
        parts = {{Rollup::MONTH, cover.months}, {Rollup::WEEK, cover.weeks}, {Rollup::DAY, cover.days}};
    }
    std::vector<SqlValue> params = {
        std::string(metric), key, version,
        std::int64_t{mRequest.testDevices ? Rollup::ALL_DEVICES : Rollup::NOT_TEST}};
    std::string sql;
    // The first four parameters are shared by all the parts, and each part then adds its span and
    // buckets. The next number is params.size() + 1, so it must be written into the text before
    // the value is appended. A first part with two buckets takes $5 to $7, and the next part
    // starts at $8.
    for (const auto& [span, buckets] : parts) {
        if (buckets.empty()) {
            continue;
        }
        // UNION ALL may repeat a device, which does no harm because the outer COUNT(DISTINCT)
        // removes the repeats.
        sql += sql.empty() ? "" : " UNION ALL ";
        sql +=
            "SELECT device_no FROM device_sets WHERE metric = $1 AND set_key = $2 AND game_version = $3 AND "
            "test = $4 AND span_kind = $" +
            std::to_string(params.size() + 1) + " AND bucket IN (";
        params.emplace_back(std::string(span));
        for (std::size_t i = 0; i < buckets.size(); ++i) {
            sql += (i == 0 ? "$" : ", $") + std::to_string(params.size() + 1);
            params.emplace_back(buckets[i]);
        }
        sql += ")";
    }
    if (sql.empty()) {
        return 0;
    }
    const auto rows = mSession.Run("SELECT COUNT(DISTINCT device_no) FROM (" + sql + ") AS seen", params);
    return rows.empty() ? 0 : Number(rows[0][0]);
}

// The steps fill mostly separate fields, but ReadSeries and ReadDevices both add to the same
// entries of out.versions, so neither may replace that map.
Metrics MetricsReader::Read() {
    Metrics out;
    out.request = mRequest;
    ReadSeries(out);
    ReadDevices(out);
    ReadRetention(out);
    ReadEventParams(out);
    // The month rows are the fewest that name every version.
    for (const auto& row :
         mSession.Run("SELECT DISTINCT game_version FROM " +
                          RollupCounter::Sums("game_version", "metric = $1 AND span_kind = $2") +
                          " ORDER BY game_version",
                      {std::string(Rollup::DEVICES), std::string(Rollup::MONTH)})) {
        // ANY_VERSION marks the rows that stand for all versions together and is not a version to
        // list. The list is not limited to the range or the version asked for.
        if (row[0] != Rollup::ANY_VERSION) {
            out.versionsSeen.push_back(row[0]);
        }
    }
    return out;
}

void MetricsReader::ReadSeries(Metrics& out) {
    // A range of days may end after today, and days to come get no entry in the series. The
    // current hour is already the end of an hourly range.
    const std::int64_t lastShown = mRequest.hourly ? mLast : std::min(mLast, mToday);
    for (std::int64_t bucket = mFirst; bucket <= lastShown; ++bucket) {
        out.series.push_back({});
        out.series.back().bucket = bucket;
    }
    // Finds the series entry by its distance from mFirst, which works because the series has one
    // entry per bucket without gaps. It gives null for buckets past the last one shown; their
    // amounts still count in the totals. The series must not grow while such a pointer is in use.
    const auto at = [&](std::int64_t bucket) -> MetricsBucket* {
        const auto index = bucket - mFirst;
        return index >= 0 && index < static_cast<std::int64_t>(out.series.size())
                   ? &out.series[static_cast<std::size_t>(index)]
                   : nullptr;
    };
    // Rows for won and other games arrive apart, told by key2. Both count as games, and only the
    // won ones add to won.
    for (const auto& sum : Sums(Rollup::GAMES, mSpan, mFirst, mLast)) {
        const bool won = sum.key2 == "1";
        auto& length = out.gamesByLength[sum.key1];
        length.games += sum.amount;
        length.won += won ? sum.amount : 0;
        out.versions[sum.version].games += sum.amount;
        if (auto* bucket = at(sum.bucket)) {
            bucket->games += sum.amount;
            bucket->won += won ? sum.amount : 0;
        }
    }
    // Asked and allowed go into the totals per ad only, while shown and clicked also feed the
    // series.
    for (const auto& sum : Sums(Rollup::ADS, mSpan, mFirst, mLast)) {
        auto& ad = out.ads[sum.key1];
        auto* bucket = at(sum.bucket);
        if (sum.key2 == "asked") {
            ad.asked += sum.amount;
        } else if (sum.key2 == "allowed") {
            ad.allowed += sum.amount;
        } else if (sum.key2 == "shown") {
            ad.shown += sum.amount;
            if (bucket != nullptr) {
                bucket->adsShown += sum.amount;
            }
        } else if (sum.key2 == "clicked") {
            ad.clicked += sum.amount;
            if (bucket != nullptr) {
                bucket->adsClicked += sum.amount;
            }
        }
    }
    for (const auto& sum : Sums(Rollup::SESSIONS, mSpan, mFirst, mLast)) {
        out.sessionsTotal += sum.amount;
        out.versions[sum.version].sessions += sum.amount;
        if (auto* bucket = at(sum.bucket)) {
            bucket->sessions += sum.amount;
        }
    }
    for (const auto& sum : Sums(Rollup::SESSION_MS, mSpan, mFirst, mLast)) {
        out.sessionMsTotal += sum.amount;
        if (auto* bucket = at(sum.bucket)) {
            bucket->sessionMs += sum.amount;
        }
    }
    for (const auto& sum : Sums(Rollup::SESSION_LENGTH, mSpan, mFirst, mLast)) {
        out.sessionLengths[sum.key1] += sum.amount;
    }
    std::map<std::string, std::int64_t> events;
    for (const auto& sum : Sums(Rollup::EVENTS, mSpan, mFirst, mLast)) {
        events[sum.key1] += sum.amount;
        out.versions[sum.version].events += sum.amount;
        if (auto* bucket = at(sum.bucket)) {
            bucket->events += sum.amount;
        }
    }
    // The map hands the events over in order of name, and the stable sort keeps that order for
    // equal counts: a 5, b 7, c 5 becomes b, a, c.
    out.events.assign(events.begin(), events.end());
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // Kept in a variable because ReadCrashGroups needs the same rows, with their buckets and
    // versions, for its groups.
    const auto crashes = Sums(Rollup::CRASHES, mSpan, mFirst, mLast);
    for (const auto& sum : crashes) {
        out.versions[sum.version].crashes += sum.amount;
        if (auto* bucket = at(sum.bucket)) {
            bucket->crashes += sum.amount;
        }
    }
    ReadCrashGroups(out, crashes);
}

void MetricsReader::ReadDevices(Metrics& out) {
    const std::string version = mRequest.version.value_or(Rollup::ANY_VERSION);
    out.activeDevices = DistinctOverRange(Rollup::DEVICES, {}, version);
    const std::int64_t lastDay = std::min(mRequest.lastDay, mToday);
    out.activeByDay = DistinctPerBucket(Rollup::DAY, mRequest.firstDay, lastDay);
    // Starting from the week's first day brings in the week the range begins in. Its figure is for
    // the whole week, so a range from Wednesday 2024-05-15 also counts devices seen on the 13th
    // and 14th. The months below work alike.
    out.activeByWeek = DistinctPerBucket(Rollup::WEEK, WeekOf(mRequest.firstDay), lastDay);
    out.activeByMonth = DistinctPerBucket(Rollup::MONTH, MonthOf(mRequest.firstDay), lastDay);
    if (mRequest.hourly) {
        out.activeByHour = DistinctPerBucket(Rollup::HOUR, mRequest.firstHour, mRequest.lastHour);
    }
    // Each version seen in the range, with its own distinct devices.
    const std::string sql =
        "SELECT DISTINCT game_version FROM " +
        RollupCounter::Sums("game_version",
                            "metric = $1 AND span_kind = $2 AND bucket >= $3 AND bucket <= $4 AND test = $5");
    const auto versions =
        mSession.Run(sql, {std::string(Rollup::DEVICES), std::string(mSpan), mFirst, mLast,
                           std::int64_t{mRequest.testDevices ? Rollup::ALL_DEVICES : Rollup::NOT_TEST}});
    for (const auto& row : versions) {
        if (row[0] == Rollup::ANY_VERSION || (mRequest.version && *mRequest.version != row[0])) {
            continue;
        }
        // With a version asked for, activeDevices is already the count for it. Otherwise each
        // version costs a query of its own, and a device that used two versions counts under both,
        // so these figures need not add up to activeDevices.
        out.versions[row[0]].devices =
            mRequest.version ? out.activeDevices : DistinctOverRange(Rollup::DEVICES, {}, row[0]);
    }
}

// Builds one row per day up to today, also for days without new devices, because looking up a
// missing day in the maps gives zeros.
void MetricsReader::ReadRetention(Metrics& out) {
    const std::int64_t lastDay = std::min(mRequest.lastDay, mToday);
    std::map<std::int64_t, std::int64_t> cohorts;
    for (const auto& sum : Sums(Rollup::NEW_DEVICES, Rollup::DAY, mRequest.firstDay, lastDay)) {
        cohorts[sum.bucket] += sum.amount;
    }
    std::map<std::int64_t, std::array<std::int64_t, 3>> back;
    // The bucket of a RETAINED row is matched with the day the devices were new, not the day they
    // came back. Its key1 names the distance: an AFTER entry of 7 matches "d7".
    for (const auto& sum : Sums(Rollup::RETAINED, Rollup::DAY, mRequest.firstDay, lastDay)) {
        for (std::size_t k = 0; k < RetentionRow::AFTER.size(); ++k) {
            if (sum.key1 == "d" + std::to_string(RetentionRow::AFTER[k])) {
                back[sum.bucket][k] += sum.amount;
            }
        }
    }
    for (std::int64_t day = mRequest.firstDay; day <= lastDay; ++day) {
        RetentionRow row;
        row.day = day;
        row.cohort = cohorts[day];
        row.back = back[day];
        for (std::size_t k = 0; k < RetentionRow::AFTER.size(); ++k) {
            // Tells a true zero from a day still to come. With today as day 100 and a distance of
            // 7, the row of day 93 is known and that of day 94 is not.
            row.known[k] = day + RetentionRow::AFTER[k] <= mToday;
        }
        out.retention.push_back(row);
        out.newByDay.push_back({day, row.cohort});
    }
}

// Adds the crash rows up per fingerprint, keeps the groups with the highest counts, and only then
// looks up devices and stored details, so the queries per group stay within CRASH_GROUP_LIMIT.
void MetricsReader::ReadCrashGroups(Metrics& out, const std::vector<Sum>& crashes) {
    std::map<std::string, CrashGroupFigures> groups;
    std::map<std::string, std::set<std::string>> versions;
    for (const auto& sum : crashes) {
        auto& group = groups[sum.key1];
        group.fingerprint = sum.key1;
        group.count += sum.amount;
        versions[sum.key1].insert(sum.version);
    }
    for (auto& [fingerprint, group] : groups) {
        group.versions.assign(versions[fingerprint].begin(), versions[fingerprint].end());
        out.crashGroups.push_back(std::move(group));
    }
    std::stable_sort(out.crashGroups.begin(), out.crashGroups.end(),
                     [](const auto& a, const auto& b) { return a.count > b.count; });
    if (out.crashGroups.size() > Metrics::CRASH_GROUP_LIMIT) {
        out.crashGroups.resize(Metrics::CRASH_GROUP_LIMIT);
    }
    // Standard SQL has no empty IN list, so the query below needs at least one name.
    if (out.crashGroups.empty()) {
        return;
    }
    std::vector<SqlValue> names;
    for (auto& group : out.crashGroups) {
        names.emplace_back(group.fingerprint);
        group.devices = DistinctOverRange(Rollup::CRASH_DEVICES, group.fingerprint,
                                          mRequest.version.value_or(Rollup::ANY_VERSION));
    }
    std::map<std::string, SqlRow> stored;
    for (auto& row :
         mSession.Run("SELECT fingerprint, kind, sample, sample_time, first_ms, last_ms FROM crash_groups "
                      "WHERE fingerprint IN (" +
                          Placeholders(names.size(), 1) + ")",
                      names)) {
        // The key is copied out of the row before the assignment moves the row away.
        stored[row[0]] = std::move(row);
    }
    // The last hour of the range with a line of the group: a group's row is
    // never updated after it is made, so that a burst of one crash from many
    // devices does not make their reports fail each other.
    // The hours are read only for the last day (or hour) each group was seen on.
    std::map<std::string, std::int64_t> lastBucket;
    for (const auto& sum : crashes) {
        if (sum.amount > 0) {
            auto& last = lastBucket[sum.key1];
            last = std::max(last, sum.bucket);
        }
    }
    std::map<std::string, std::int64_t> lastHour;
    std::set<std::int64_t> lastDays;
    // Hourly buckets are already the answer. For days, the set holds each day once, so one query
    // serves all the groups last seen on it.
    for (const auto& [fingerprint, bucket] : lastBucket) {
        if (mRequest.hourly) {
            lastHour[fingerprint] = bucket;
        } else {
            lastDays.insert(bucket);
        }
    }
    for (const auto day : lastDays) {
        for (const auto& sum :
             Sums(Rollup::CRASHES, Rollup::HOUR, day * HOURS_PER_DAY, day * HOURS_PER_DAY + 23)) {
            // A day's rows also hold groups that were seen again later, and those must wait for
            // their own last day. For a group last seen on day 10, hours 241 and 250 give 250.
            if (sum.amount > 0 && lastBucket[sum.key1] == day) {
                auto& last = lastHour[sum.key1];
                last = std::max(last, sum.bucket);
            }
        }
    }
    for (auto& group : out.crashGroups) {
        if (const auto found = stored.find(group.fingerprint); found != stored.end()) {
            group.kind = found->second[1];
            group.sample = found->second[2];
            group.sampleTime = found->second[3];
            group.firstMs = Number(found->second[4]);
        }
        // The hour gives only its start, which can lie before the first crash: a group first seen
        // at 10:40 and last in the hour from 10:00 gets 10:40. A group with no hour found falls
        // back to firstMs in the same way.
        group.lastMs = std::max(group.firstMs, lastHour[group.fingerprint] * MS_PER_HOUR);
    }
}

// Uses its own query because Sums neither returns key3 nor filters by key1. The amounts are added
// over the whole range, without a split by bucket or version.
void MetricsReader::ReadEventParams(Metrics& out) {
    if (mRequest.event.empty()) {
        return;
    }
    std::string where = "metric = $1 AND span_kind = $2 AND bucket >= $3 AND bucket <= $4 AND key1 = $5";
    std::vector<SqlValue> params = {std::string(Rollup::PARAMS), std::string(mSpan), mFirst, mLast,
                                    mRequest.event};
    if (mRequest.version) {
        where += " AND game_version = $6";
        params.emplace_back(*mRequest.version);
    }
    if (!mRequest.testDevices) {
        where += " AND test = " + std::to_string(Rollup::NOT_TEST);
    }
    for (const auto& row :
         mSession.Run("SELECT key2, key3, SUM(amount) FROM " +
                          RollupCounter::Sums("key2, key3, amount", where) + " GROUP BY key2, key3",
                      params)) {
        out.eventParams.push_back({row[0], row[1], Number(row[2])});
    }
    // Keeps the values of one parameter together, with the most frequent value first.
    std::stable_sort(out.eventParams.begin(), out.eventParams.end(), [](const auto& a, const auto& b) {
        return a.param != b.param ? a.param < b.param : a.count > b.count;
    });
}

}  // namespace Server
