#include "server/RollupCounter.h"

#include <vector>

#include "server/MetricTime.h"
#include "server/RollupNames.h"
#include "server/SqlText.h"

namespace Server {

void RollupCounter::Add(const std::string& metric, std::int64_t ms, const std::string& version, bool test,
                        const std::string& key1, const std::string& key2, const std::string& key3,
                        std::int64_t n) {
    const int flag = test ? Rollup::TEST : Rollup::NOT_TEST;
    AddTo({metric, Rollup::HOUR, HourOf(ms), version, flag, key1, key2, key3}, n);
    AddTo({metric, Rollup::DAY, DayOf(ms), version, flag, key1, key2, key3}, n);
}

void RollupCounter::AddTo(const Key& key, std::int64_t n) {
    mSums[key] += n;
}

void RollupCounter::Flush(SqlSession& session) {
    std::vector<SqlValue> values;
    std::size_t rows = 0;
    const auto write = [&] {
        if (rows == 0) {
            return;
        }
        session.Run(
            "INSERT INTO rollup_counts (metric, span_kind, bucket, game_version, test, key1, key2, key3, "
            "amount) VALUES " +
                Placeholders(rows, 9) +
                " ON CONFLICT (metric, span_kind, bucket, game_version, test, key1, key2, key3) "
                "DO UPDATE SET amount = rollup_counts.amount + excluded.amount",
            values);
        values.clear();
        rows = 0;
    };
    for (const auto& [key, sum] : mSums) {
        if (sum == 0) {
            continue;  // moved out and back within the transaction
        }
        values.insert(values.end(), {key.metric, key.span, key.bucket, key.version, std::int64_t{key.test},
                                     key.key1, key.key2, key.key3, sum});
        if (++rows == ROWS_PER_STATEMENT) {
            write();
        }
    }
    write();
    mSums.clear();
}

}  // namespace Server
