#include "server/CrashGroups.h"

#include <algorithm>
#include <vector>

#include "server/RowBatches.h"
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
    // The first line of a group stays its sample and its first time; the row is
    // not updated afterwards (the last time comes from the hourly sums).
    RowBatches batches(session, [](std::size_t rows) {
        return "INSERT INTO crash_groups (fingerprint, kind, sample, sample_time, first_ms, last_ms) "
               "VALUES " +
               Placeholders(rows, 6) + " ON CONFLICT (fingerprint) DO NOTHING";
    });
    for (const auto& [fingerprint, group] : mGroups) {
        batches.Add({fingerprint, group.kind, group.sample, group.sampleTime, group.firstMs, group.lastMs});
    }
    batches.Finish();
    mGroups.clear();
}

}  // namespace Server
