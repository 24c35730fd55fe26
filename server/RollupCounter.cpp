/*
 * Collects counter changes in memory and stores them in two stages. Add sums changes by key, Flush
 * appends the sums as new delta rows, and Fold later moves a limited number of deltas into the
 * totals table. Until a delta is folded its amount is missing from the totals, so readers use
 * Sums, which covers both tables.
 */
#include "server/RollupCounter.h"

#include <cstdlib>
#include <random>
#include <vector>

#include "server/MetricTime.h"
#include "server/RollupNames.h"
#include "server/RowBatches.h"
#include "server/SqlText.h"

namespace Server {

void RollupCounter::Add(const std::string& metric, std::int64_t ms, const std::string& version, bool test,
                        const std::string& key1, const std::string& key2, const std::string& key3,
                        std::int64_t n) {
    // One change is booked twice, under its hour and its day, so a query must pick one span kind
    // or it counts double.
    const int flag = test ? Rollup::TEST : Rollup::NOT_TEST;
    AddTo({metric, Rollup::HOUR, HourOf(ms), version, flag, key1, key2, key3}, n);
    AddTo({metric, Rollup::DAY, DayOf(ms), version, flag, key1, key2, key3}, n);
}

void RollupCounter::AddTo(const Key& key, std::int64_t n) {
    mSums[key] += n;
}

namespace {

// Delta rows are named by random numbers: writes on several backends share the table.
std::int64_t NewDeltaId() {
    thread_local std::mt19937_64 random(std::random_device{}());
    // Dropping one bit keeps the id within the non-negative range of a signed 64-bit integer.
    return static_cast<std::int64_t>(random() >> 1);
}

void Upsert(SqlSession& session, const std::map<RollupCounter::Key, std::int64_t>& sums) {
    RowBatches batches(session, [](std::size_t rows) {
        return "INSERT INTO rollup_counts (metric, span_kind, bucket, game_version, test, key1, key2, key3, "
               "amount) VALUES " +
               Placeholders(rows, 9) +
               " ON CONFLICT (metric, span_kind, bucket, game_version, test, key1, key2, key3) "
               "DO UPDATE SET amount = rollup_counts.amount + excluded.amount";
    });
    for (const auto& [key, sum] : sums) {
        if (sum == 0) {
            continue;
        }
        batches.Add({key.metric, key.span, key.bucket, key.version, std::int64_t{key.test}, key.key1,
                     key.key2, key.key3, sum});
    }
    batches.Finish();
}

}  // namespace

void RollupCounter::Flush(SqlSession& session) {
    RowBatches batches(session, [](std::size_t rows) {
        return "INSERT INTO rollup_deltas (delta_id, metric, span_kind, bucket, game_version, test, key1, "
               "key2, "
               "key3, amount) VALUES " +
               Placeholders(rows, 10);
    });
    for (const auto& [key, sum] : mSums) {
        if (sum == 0) {
            continue;  // moved out and back within the transaction
        }
        batches.Add({NewDeltaId(), key.metric, key.span, key.bucket, key.version, std::int64_t{key.test},
                     key.key1, key.key2, key.key3, sum});
    }
    batches.Finish();
    // Cleared after Finish, so an exception while writing leaves the sums in place.
    mSums.clear();
}

std::size_t RollupCounter::Fold(SqlSession& session, std::size_t limit) {
    // The deletion and the upsert below must share one transaction; otherwise a failure between
    // them would lose the deleted amounts.
    const auto taken = session.Run(
        "DELETE FROM rollup_deltas WHERE delta_id IN (SELECT delta_id FROM rollup_deltas ORDER BY delta_id "
        "LIMIT $1) RETURNING metric, span_kind, bucket, game_version, test, key1, key2, key3, amount",
        {static_cast<std::int64_t>(limit)});
    // Deltas with the same key are merged first, since one INSERT with ON CONFLICT DO UPDATE may
    // not touch the same row twice. Amounts 3 and -3 merge to 0 and are then skipped by Upsert.
    std::map<Key, std::int64_t> sums;
    for (const auto& row : taken) {
        sums[{row[0], row[1], std::strtoll(row[2].c_str(), nullptr, 10), row[3], std::atoi(row[4].c_str()),
              row[5], row[6], row[7]}] += std::strtoll(row[8].c_str(), nullptr, 10);
    }
    Upsert(session, sums);
    // Counts deltas removed, not totals changed; a result below the limit means that the statement
    // found no more to take.
    return taken.size();
}

std::string RollupCounter::Sums(const std::string& columns, const std::string& where) {
    // UNION ALL keeps equal rows: a total of 5 with deltas 2 and 2 gives 9, where UNION would
    // merge the deltas and give 7. Both arguments are pasted in as SQL and the condition appears
    // twice, so it must fit both tables.
    return "(SELECT " + columns + " FROM rollup_counts WHERE " + where + " UNION ALL SELECT " + columns +
           " FROM rollup_deltas WHERE " + where + ") AS sums";
}

}  // namespace Server
