#include "server/CrashGroups.h"

#include <algorithm>
#include <vector>

#include "server/SqlText.h"

namespace Server {

void CrashGroups::Add(const std::string& fingerprint, const std::string& kind, const std::string& text,
                      const std::string& deviceTime, std::int64_t ms) {
    const auto [at, made] = mGroups.try_emplace(fingerprint, Group{kind, text, deviceTime, ms, ms});
    if (!made) {
        at->second.firstMs = std::min(at->second.firstMs, ms);
        at->second.lastMs = std::max(at->second.lastMs, ms);
    }
}

void CrashGroups::Flush(SqlSession& session) {
    std::vector<SqlValue> values;
    std::size_t rows = 0;
    const auto write = [&] {
        if (rows == 0) {
            return;
        }
        // The sample stays the first one stored; the times widen.
        session.Run(
            "INSERT INTO crash_groups (fingerprint, kind, sample, sample_time, first_ms, last_ms) VALUES " +
                Placeholders(rows, 6) +
                " ON CONFLICT (fingerprint) DO UPDATE SET "
                "first_ms = CASE WHEN excluded.first_ms < crash_groups.first_ms "
                "THEN excluded.first_ms ELSE crash_groups.first_ms END, "
                "last_ms = CASE WHEN excluded.last_ms > crash_groups.last_ms "
                "THEN excluded.last_ms ELSE crash_groups.last_ms END",
            values);
        values.clear();
        rows = 0;
    };
    for (const auto& [fingerprint, group] : mGroups) {
        values.insert(values.end(),
                      {fingerprint, group.kind, group.sample, group.sampleTime, group.firstMs, group.lastMs});
        if (++rows == ROWS_PER_STATEMENT) {
            write();
        }
    }
    write();
    mGroups.clear();
}

}  // namespace Server
