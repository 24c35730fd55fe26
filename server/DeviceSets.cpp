/*
 * Turns sightings of devices into rows of a set table and tells which rows were new. Add gathers
 * rows in memory, where the set drops repeats, and Flush inserts them in batches and empties the
 * set. The device texts in mDevices outlast a Flush, so that Device can still resolve the numbers
 * in the rows it returned.
 */
#include "server/DeviceSets.h"

#include <cstdlib>

#include "server/MetricTime.h"
#include "server/RollupNames.h"
#include "server/RowBatches.h"
#include "server/SqlText.h"

namespace Server {

void DeviceSets::Add(const std::string& metric, const std::string& key, std::int64_t ms,
                     const Attribution& who, bool withCalendar) {
    if (who.device.empty()) {
        return;
    }
    mDevices[who.deviceNumber] = who.device;
    const std::int64_t day = DayOf(ms);
    std::vector<std::pair<const char*, std::int64_t>> buckets = {{Rollup::HOUR, HourOf(ms)},
                                                                 {Rollup::DAY, day}};
    if (withCalendar) {
        buckets.emplace_back(Rollup::WEEK, WeekOf(day));
        buckets.emplace_back(Rollup::MONTH, MonthOf(day));
    }
    // One sighting gives spans x versions x test kinds: with the calendar 4 x 2 x 2 = 16 rows, 8
    // for a test device, and half as many without the calendar.
    for (const auto& [span, bucket] : buckets) {
        for (const std::string& version : {std::string(Rollup::ANY_VERSION), who.version}) {
            mRows.insert({metric, key, span, version, Rollup::ALL_DEVICES, bucket, who.deviceNumber});
            if (!who.test) {
                mRows.insert({metric, key, span, version, Rollup::NOT_TEST, bucket, who.deviceNumber});
            }
        }
    }
}

std::vector<DeviceSets::Row> DeviceSets::Flush(SqlSession& session) {
    std::vector<Row> added;
    RowBatches batches(
        session,
        [](std::size_t rows) {
            // The column list, the RETURNING list and the seven values added below share one
            // order, because the rows that come back are read by position.
            return "INSERT INTO device_sets (metric, set_key, span_kind, game_version, test, bucket, "
                   "device_no) "
                   "VALUES " +
                   Placeholders(rows, 7) +
                   " ON CONFLICT (metric, set_key, span_kind, game_version, test, bucket, device_no) DO "
                   "NOTHING "
                   "RETURNING metric, set_key, span_kind, game_version, test, bucket, device_no";
        },
        [&added](const SqlRows& stored) {
            for (const auto& row : stored) {
                added.push_back({row[0], row[1], row[2], row[3], std::atoi(row[4].c_str()),
                                 std::strtoll(row[5].c_str(), nullptr, 10),
                                 std::strtoll(row[6].c_str(), nullptr, 10)});
            }
        });
    for (const auto& row : mRows) {
        batches.Add(
            {row.metric, row.key, row.span, row.version, std::int64_t{row.test}, row.bucket, row.device});
    }
    // The callback fills `added` as batches are stored, so it is returned after this. An exception
    // up to here leaves mRows uncleared.
    batches.Finish();
    mRows.clear();
    return added;
}

}  // namespace Server
