/*
 * Gathers the first and last time of each session in memory, then merges them with the stored rows
 * in Flush. For a session already stored, Flush takes its old share out of the counter, widens the
 * span, and adds the new share as it writes the row. The caller must flush the counter afterwards
 * for these changes to reach the database.
 */
#include "server/SessionSpans.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "server/RollupNames.h"
#include "server/RowBatches.h"
#include "server/SqlText.h"

namespace Server {

// Upper bounds are exclusive: exactly 60000 ms is "1-5m".
const char* SessionSpans::LengthClass(std::int64_t ms) {
    constexpr std::int64_t MINUTE = 60000;
    if (ms < MINUTE) {
        return "0-1m";
    }
    if (ms < 5 * MINUTE) {
        return "1-5m";
    }
    if (ms < 15 * MINUTE) {
        return "5-15m";
    }
    if (ms < 30 * MINUTE) {
        return "15-30m";
    }
    if (ms < 60 * MINUTE) {
        return "30-60m";
    }
    return "60m+";
}

void SessionSpans::Add(const std::string& session, const Attribution& who, std::int64_t ms) {
    // try_emplace leaves an existing span alone, so the attribution of the first line added stays
    // and only the times widen, whatever order the lines come in.
    const auto [at, made] = mSpans.try_emplace(session, Span{who, ms, ms});
    if (!made) {
        at->second.firstMs = std::min(at->second.firstMs, ms);
        at->second.lastMs = std::max(at->second.lastMs, ms);
    }
}

// Sign 1 puts a span in and -1 takes it out. A stored span of 40000 ms that grows to 90000 gives
// -1 and +1 session, -40000 and +90000 ms, and moves one from "0-1m" to "1-5m".
void SessionSpans::Count(const Span& span, RollupCounter& counter, std::int64_t sign) {
    const auto length = span.lastMs - span.firstMs;
    counter.Add(Rollup::SESSIONS, span.firstMs, span.who.version, span.who.test, {}, {}, {}, sign);
    counter.Add(Rollup::SESSION_MS, span.firstMs, span.who.version, span.who.test, {}, {}, {}, sign * length);
    counter.Add(Rollup::SESSION_LENGTH, span.firstMs, span.who.version, span.who.test, LengthClass(length),
                {}, {}, sign);
}

void SessionSpans::Flush(SqlSession& session, RollupCounter& counter) {
    std::vector<SqlValue> ids;
    for (const auto& [id, span] : mSpans) {
        ids.emplace_back(id);
    }
    for (std::size_t start = 0; start < ids.size(); start += ROWS_PER_STATEMENT) {
        const std::vector<SqlValue> part(
            ids.begin() + static_cast<std::ptrdiff_t>(start),
            ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), start + ROWS_PER_STATEMENT)));
        const auto rows = session.Run(
            "SELECT session_id, device_id, game_version, test, first_ms, last_ms FROM sessions "
            "WHERE session_id IN (" +
                Placeholders(part.size(), 1) + ")",
            part);
        for (const auto& row : rows) {
            // A session keeps the device, version and test flag it started with.
            auto& span = mSpans.at(row[0]);
            // The sessions table has no device number, so the one at hand is carried over.
            const Span stored{{row[1], span.who.deviceNumber, row[2], row[3] == "1"},
                              std::strtoll(row[4].c_str(), nullptr, 10),
                              std::strtoll(row[5].c_str(), nullptr, 10)};
            // Must use the stored values before they are merged, or the share taken out would
            // differ from the one once put in.
            Count(stored, counter, -1);
            span.who = stored.who;
            span.firstMs = std::min(span.firstMs, stored.firstMs);
            span.lastMs = std::max(span.lastMs, stored.lastMs);
        }
    }
    // On conflict only the times are updated, which fits the stored attribution taken over above.
    RowBatches batches(session, [](std::size_t rows) {
        return "INSERT INTO sessions (session_id, device_id, game_version, test, first_ms, last_ms) VALUES " +
               Placeholders(rows, 6) +
               " ON CONFLICT (session_id) DO UPDATE SET first_ms = excluded.first_ms, "
               "last_ms = excluded.last_ms";
    });
    for (const auto& [id, span] : mSpans) {
        Count(span, counter, 1);
        batches.Add({id, span.who.device, span.who.version, std::int64_t{span.who.test ? 1 : 0}, span.firstMs,
                     span.lastMs});
    }
    batches.Finish();
    mSpans.clear();
}

}  // namespace Server
