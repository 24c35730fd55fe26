/*
 * Stores reports and reads figures back, running each piece of work as a callback inside a
 * database transaction. A method that adds reports writes its raw rows first, then prepares a
 * Rollups with the device ids concerned, feeds it the records and flushes it, so rows and roll-ups
 * commit together or not at all. Because a callback may run more than once, results are captured
 * by reference and set afresh inside it. Event figures in ReadStats come from the roll-ups, so
 * PruneRawLines can delete old event lines without lowering them, while FoldRollups works on the
 * roll-ups themselves.
 */
#include "server/SqlStorage.h"

#include <chrono>
#include <cstdlib>
#include <set>
#include <utility>

#include "server/MetricTime.h"
#include "server/MetricsReader.h"
#include "server/Migrations.h"
#include "server/RollupCounter.h"
#include "server/RollupNames.h"
#include "server/Rollups.h"
#include "server/SqlText.h"

namespace Server {

namespace {

// Length of the hourly event series, counting the current hour: at hour 1000 it starts at bucket
// 1000 - 48 + 1 = 953.
constexpr std::int64_t SERIES_HOURS = 48;

// Counts arrive as text; some engines give sums as decimals ("3" or "3.0").
std::int64_t Count(const std::string& text) {
    // Parsing stops at the first character that is not part of a whole number, so "3.0" gives 3,
    // and empty text gives 0.
    return std::strtoll(text.c_str(), nullptr, 10);
}

// Takes rows of a name and a count. Their order is kept, so the ORDER BY of the query decides the
// order of the result.
std::vector<CountRow> Counted(const SqlRows& rows) {
    std::vector<CountRow> out;
    for (const auto& row : rows) {
        out.push_back({row[0], Count(row[1])});
    }
    return out;
}

// Inserts the records not stored before and returns pointers to just those, so the caller counts
// nothing twice. The pointers lead into `records`, which must outlive them. `values` must give a
// record's values in the column order of `insert`, and idColumn is the position of line_id in it,
// counted from 0.
template <typename Record, typename Values>
std::vector<const Record*> StoreNew(SqlSession& session, const std::vector<Record>& records,
                                    const std::string& insert, std::size_t idColumn, const Values& values) {
    // A line sent again (a lost reply, a retry) has an id already stored, or
    // one met earlier in this batch: it is stored and counted once.
    std::vector<const Record*> candidates;
    std::set<std::string> ids;
    for (const auto& record : records) {
        // An empty id is let through before the set is touched, so lines without one are not taken
        // for copies of each other: ids "a", "", "a", "" leave the first, second and fourth.
        if (record.origin.id.empty() || ids.insert(record.origin.id).second) {
            candidates.push_back(&record);
        }
    }
    std::vector<const Record*> added;
    // 2500 candidates go out as statements of 1000, 1000 and 500 rows. With no candidates no
    // statement is run, so an empty value list is never sent.
    for (std::size_t start = 0; start < candidates.size(); start += ROWS_PER_STATEMENT) {
        const std::size_t end = std::min(candidates.size(), start + ROWS_PER_STATEMENT);
        std::vector<SqlValue> params;
        std::size_t columns = 0;
        for (std::size_t i = start; i < end; ++i) {
            auto row = values(*candidates[i]);
            columns = row.size();
            params.insert(params.end(), row.begin(), row.end());
        }
        // A line without an id is stored with NULL there, which never conflicts.
        std::set<std::string> storedIds;
        // RETURNING lists only the rows really inserted. A line whose id was stored by an earlier
        // call is skipped by the conflict clause and is missing from the answer.
        for (const auto& row : session.Run(insert + Placeholders(end - start, columns, idColumn) +
                                               " ON CONFLICT (line_id) DO NOTHING RETURNING line_id",
                                           params)) {
            storedIds.insert(row[0]);
        }
        for (std::size_t i = start; i < end; ++i) {
            // The answer is matched by id rather than by position, since skipped rows leave gaps.
            // A line without an id cannot conflict, so it counts as added once the statement has
            // succeeded.
            if (candidates[i]->origin.id.empty() || storedIds.count(candidates[i]->origin.id) > 0) {
                added.push_back(candidates[i]);
            }
        }
    }
    return added;
}

}  // namespace

// The migrations go through the member, as the parameter is empty after the move. If they throw,
// no storage object comes into being.
SqlStorage::SqlStorage(std::unique_ptr<SqlDatabase> database) : mDatabase(std::move(database)) {
    ApplyMigrations(*mDatabase);
}

// Keeps every report in device_reports and one current row for each uid and pkg in devices.
void SqlStorage::AddDevice(const DeviceRecord& r) {
    // The order matches $1 to $13 in both statements below, so a new column must be added to this
    // list and to both texts alike.
    const std::vector<SqlValue> values = {
        r.uid,        r.pkg,      r.plateform, r.installSource,    r.installMode, r.deviceModel, r.deviceName,
        r.deviceType, r.language, r.isMobile,  r.screenDimensions, r.screenDpi,   r.receivedMs};
    mDatabase->Write([&](SqlSession& session) {
        session.Run(
            "INSERT INTO device_reports (uid, pkg, plateform, install_source, install_mode, device_model, "
            "device_name, device_type, language, is_mobile, screen_dimensions, screen_dpi, received_ms) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13)",
            values);
        // A new device gets $13 as both first and last sighting and an empty name. A known one
        // keeps its first_seen_ms and user_name, which the update leaves out: a report carries no
        // name and must not wipe the one set by AddNameChange.
        session.Run(
            "INSERT INTO devices (uid, pkg, plateform, install_source, install_mode, device_model, "
            "device_name, device_type, language, is_mobile, screen_dimensions, screen_dpi, user_name, "
            "first_seen_ms, last_seen_ms) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, '', $13, $13) "
            "ON CONFLICT (uid, pkg) DO UPDATE SET plateform = excluded.plateform, "
            "install_source = excluded.install_source, install_mode = excluded.install_mode, "
            "device_model = excluded.device_model, device_name = excluded.device_name, "
            "device_type = excluded.device_type, language = excluded.language, "
            "is_mobile = excluded.is_mobile, screen_dimensions = excluded.screen_dimensions, "
            "screen_dpi = excluded.screen_dpi, last_seen_ms = excluded.last_seen_ms",
            values);
        // Built inside the callback because it is tied to this session. A repeated run starts with
        // a new one, so amounts gathered by a failed run are not carried over.
        Rollups rollups(session);
        rollups.Prepare({r.uid});
        rollups.DeviceReport(r);
        rollups.Flush();
    });
}

// The history row is written in any case. The UPDATE touches nothing when the device has not
// reported yet, so the name is then kept in name_changes alone.
void SqlStorage::AddNameChange(const NameRecord& r) {
    mDatabase->Write([&](SqlSession& session) {
        session.Run("INSERT INTO name_changes (uid, pkg, user_name, received_ms) VALUES ($1, $2, $3, $4)",
                    {r.uid, r.pkg, r.userName, r.receivedMs});
        session.Run("UPDATE devices SET user_name = $1 WHERE uid = $2 AND pkg = $3",
                    {r.userName, r.uid, r.pkg});
        Rollups rollups(session);
        rollups.Prepare({r.uid});
        rollups.NameChange(r);
        rollups.Flush();
    });
}

void SqlStorage::AddAdEvent(const AdEventRecord& r) {
    mDatabase->Write([&](SqlSession& session) {
        session.Run(
            "INSERT INTO ad_events (uid, pkg, kind, placement, received_ms) VALUES ($1, $2, $3, $4, $5)",
            {r.uid, r.pkg, r.kind, r.placement, r.receivedMs});
        Rollups rollups(session);
        rollups.Prepare({r.uid});
        rollups.AdEvent(r);
        rollups.Flush();
    });
}

void SqlStorage::AddGame(const GameRecord& r) {
    mDatabase->Write([&](SqlSession& session) {
        // The win is stored as 1 or 0, which lets ReadStats get the number of wins with SUM(won).
        session.Run("INSERT INTO games (uid, pkg, won, rounds, received_ms) VALUES ($1, $2, $3, $4, $5)",
                    {r.uid, r.pkg, std::int64_t{r.won ? 1 : 0}, std::int64_t{r.rounds}, r.receivedMs});
        Rollups rollups(session);
        rollups.Prepare({r.uid});
        rollups.Game(r);
        rollups.Flush();
    });
}

// Stores a batch of events and crash lines in one transaction and returns how many were new: 10
// events of which 3 are known, with 2 new crash lines, give 9. A failure stores none of them, so
// the whole batch can be sent again.
std::size_t SqlStorage::AddCollected(const std::vector<AnalyticsRecord>& events,
                                     const std::vector<CrashRecord>& crashes) {
    std::size_t stored = 0;
    mDatabase->Write([&](SqlSession& session) {
        const auto newEvents = StoreNew(
            session, events,
            "INSERT INTO analytics_events (event_time, name, params, hour, received_ms, line_id, device_id, "
            "game_version, session_id) VALUES ",
            5, [](const AnalyticsRecord& e) {
                // The hour comes from the arrival time, not from the time the line itself gives,
                // and it is the column PruneRawLines deletes by. line_id is sixth here, hence the
                // 5 above.
                return std::vector<SqlValue>{
                    e.time,      e.name,          e.params,         HourOf(e.receivedMs), e.receivedMs,
                    e.origin.id, e.origin.device, e.origin.version, e.origin.session};
            });
        const auto newCrashes = StoreNew(
            session, crashes,
            "INSERT INTO crash_lines (line_time, kind, text, received_ms, line_id, device_id, game_version, "
            "session_id) VALUES ",
            4, [](const CrashRecord& c) {
                // Here line_id is fifth, hence the 4 above. Moving a column means changing that
                // number too, or the wrong column would take empty text as NULL.
                return std::vector<SqlValue>{c.time,           c.kind,          c.text,
                                             c.receivedMs,     c.origin.id,     c.origin.device,
                                             c.origin.version, c.origin.session};
            });
        // Only devices with new lines are gathered, and one with several lines appears several
        // times.
        std::vector<std::string> devices;
        for (const auto* e : newEvents) {
            devices.push_back(e->origin.device);
        }
        for (const auto* c : newCrashes) {
            devices.push_back(c->origin.device);
        }
        // One Rollups serves events and crashes together, so the devices are prepared once and the
        // amounts flushed once for the whole batch.
        Rollups rollups(session);
        rollups.Prepare(devices);
        for (const auto* e : newEvents) {
            rollups.Event(*e);
        }
        for (const auto* c : newCrashes) {
            rollups.Crash(*c);
        }
        rollups.Flush();
        // Assigned rather than added to, so a repeated run does not count the batch twice.
        stored = newEvents.size() + newCrashes.size();
    });
    return stored;
}

// Decides whether an ad may be shown and records the answer. A full-screen ad also needs a gap of
// minGapMs since the last one granted to the same uid and pkg; other ads depend on placementOn
// alone.
bool SqlStorage::AnswerAdQuery(const AdQueryRecord& r, bool placementOn, bool fullScreen,
                               std::int64_t minGapMs) {
    bool allowed = false;
    mDatabase->Write([&](SqlSession& session) {
        allowed = placementOn;
        if (allowed && fullScreen) {
            const auto last = session.Run(
                "SELECT granted_ms FROM interstitial_grants WHERE uid = $1 AND pkg = $2", {r.uid, r.pkg});
            // The gap includes its end: with a grant at 100000 and a gap of 30000, a query at
            // 130000 is allowed and one at 129999 is not. A device without an earlier grant need
            // not wait.
            allowed = last.empty() || r.receivedMs - Count(last[0][0]) >= minGapMs;
            // Only a granted query moves the time forward. If refusals did too, a device asking
            // often enough would never be allowed again.
            if (allowed) {
                session.Run(
                    "INSERT INTO interstitial_grants (uid, pkg, granted_ms) VALUES ($1, $2, $3) "
                    "ON CONFLICT (uid, pkg) DO UPDATE SET granted_ms = excluded.granted_ms",
                    {r.uid, r.pkg, r.receivedMs});
            }
        }
        // Refused queries are recorded as well, with allowed as 0.
        session.Run(
            "INSERT INTO ad_queries (uid, pkg, placement, allowed, received_ms) VALUES ($1, $2, $3, $4, $5)",
            {r.uid, r.pkg, r.placement, std::int64_t{allowed ? 1 : 0}, r.receivedMs});
        Rollups rollups(session);
        rollups.Prepare({r.uid});
        rollups.AdQuery(r, allowed);
        rollups.Flush();
    });
    return allowed;
}

std::map<std::string, std::string> SqlStorage::Settings() {
    std::map<std::string, std::string> values;
    mDatabase->Read([&](SqlSession& session) {
        // Drops what an earlier, broken-off run of this callback may have filled in.
        values.clear();
        for (const auto& row : session.Run("SELECT name, value FROM settings")) {
            values[row[0]] = row[1];
        }
    });
    return values;
}

// Names missing from `values` keep their stored value. The given ones are saved in one
// transaction, so a reader does not see half of a change.
void SqlStorage::SaveSettings(const std::map<std::string, std::string>& values) {
    mDatabase->Write([&](SqlSession& session) {
        for (const auto& [name, value] : values) {
            session.Run(
                "INSERT INTO settings (name, value) VALUES ($1, $2) "
                "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                {name, value});
        }
    });
}

Stats SqlStorage::ReadStats(std::size_t latestCrashes) {
    Stats stats;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    mDatabase->Read([&](SqlSession& session) {
        // A repeated run must start from zero, since the totals and lists below are added to.
        stats = Stats{};
        stats.devices = Count(session.Run("SELECT COUNT(*) FROM devices")[0][0]);
        stats.byPlatform = Counted(session.Run(
            "SELECT plateform, COUNT(*) FROM devices GROUP BY plateform ORDER BY COUNT(*) DESC, plateform"));
        stats.byLanguage = Counted(session.Run(
            "SELECT language, COUNT(*) FROM devices GROUP BY language ORDER BY COUNT(*) DESC, language"));
        stats.byScreen =
            Counted(session.Run("SELECT screen_dimensions, COUNT(*) FROM devices GROUP BY screen_dimensions "
                                "ORDER BY COUNT(*) DESC, screen_dimensions"));
        // These lengths are listed with 0 even when no such game was played; a length found in the
        // table beyond these four is added by the loop below.
        for (const char* length : {"3", "4", "5", "-1"}) {
            stats.gamesByLength[length] = 0;
            stats.wonByLength[length] = 0;
        }
        for (const auto& row : session.Run("SELECT rounds, COUNT(*), SUM(won) FROM games GROUP BY rounds")) {
            stats.gamesByLength[row[0]] = Count(row[1]);
            stats.wonByLength[row[0]] = Count(row[2]);
            stats.gamesTotal += Count(row[1]);
            stats.gamesWon += Count(row[2]);
        }
        // The kind "shown" goes to adsShown and any other kind to adsClicked.
        for (const auto& row :
             session.Run("SELECT kind, placement, COUNT(*) FROM ad_events GROUP BY kind, placement")) {
            (row[0] == "shown" ? stats.adsShown : stats.adsClicked)[row[1]] = Count(row[2]);
        }
        // The events from the roll-ups: the raw lines are pruned, and counting them is slow.
        for (const auto& row : session.Run(
                 "SELECT key1, SUM(amount) FROM " +
                     RollupCounter::Sums("key1, amount", "metric = $1 AND span_kind = $2") + " GROUP BY key1",
                 {std::string(Rollup::EVENTS), std::string(Rollup::DAY)})) {
            stats.events[row[0]] = Count(row[1]);
        }
        // Hour rows make the series and day rows the totals above; each query picks one span_kind
        // so that the two are not added together.
        for (const auto& row :
             session.Run("SELECT bucket, key1, SUM(amount) FROM " +
                             RollupCounter::Sums("bucket, key1, amount",
                                                 "metric = $1 AND span_kind = $2 AND bucket >= $3") +
                             " GROUP BY bucket, key1 ORDER BY bucket, key1",
                         {std::string(Rollup::EVENTS), std::string(Rollup::HOUR),
                          std::int64_t{HourOf(now) - SERIES_HOURS + 1}})) {
            stats.eventSeries.push_back({Count(row[0]), row[1], Count(row[2])});
        }
        stats.crashLines = Count(session.Run("SELECT COUNT(*) FROM crash_lines")[0][0]);  // as kept
        for (const auto& row : session.Run("SELECT line_time, kind, text, received_ms FROM crash_lines ORDER "
                                           "BY received_ms DESC LIMIT $1",
                                           {static_cast<std::int64_t>(latestCrashes)})) {
            // The last member stays empty, as the query does not select the line's id, device,
            // version or session.
            stats.latestCrashes.push_back({row[0], row[1], row[2], Count(row[3]), {}});
        }
    });
    return stats;
}

Metrics SqlStorage::ReadMetrics(const MetricsRequest& request) {
    Metrics metrics;
    mDatabase->Read([&](SqlSession& session) { metrics = MetricsReader(session, request).Read(); });
    return metrics;
}

// Returns true when either table lost rows, so a caller can repeat the call until it gives false.
// The hour that beforeMs falls in is kept whole.
bool SqlStorage::PruneRawLines(std::int64_t beforeMs) {
    // A whole hour at a time (the oldest), through the indexes on the arrival
    // time: small transactions that never hold up the reports for long.
    const std::int64_t beforeHour = HourOf(beforeMs);
    bool pruned = false;
    mDatabase->Write([&](SqlSession& session) {
        pruned = false;
        const auto oldest = session.Run("SELECT MIN(hour) FROM analytics_events");
        // MIN over an empty table still gives one row, holding NULL, which arrives as empty text.
        // With a limit at hour 500 and the oldest line in hour 497, the DELETE takes hours below
        // 498, that is, just 497.
        if (!oldest.empty() && !oldest[0][0].empty() && Count(oldest[0][0]) < beforeHour) {
            session.Run("DELETE FROM analytics_events WHERE hour < $1",
                        {std::min(Count(oldest[0][0]) + 1, beforeHour)});
            pruned = true;
        }
    });
    // A transaction of its own, so the two deletes do not add up to one long one. `pruned` is not
    // reset here, as that would lose the result of the first.
    mDatabase->Write([&](SqlSession& session) {
        const auto oldest = session.Run("SELECT MIN(received_ms) FROM crash_lines");
        // crash_lines is pruned by received_ms, so the hour is worked out from that and turned
        // back into milliseconds for the DELETE: oldest hour 497 gives 498 * MS_PER_HOUR.
        if (!oldest.empty() && !oldest[0][0].empty() && HourOf(Count(oldest[0][0])) < beforeHour) {
            session.Run("DELETE FROM crash_lines WHERE received_ms < $1",
                        {std::min(HourOf(Count(oldest[0][0])) + 1, beforeHour) * MS_PER_HOUR});
            pruned = true;
        }
    });
    return pruned;
}

// Passes on the number RollupCounter::Fold returns for this one transaction.
std::size_t SqlStorage::FoldRollups(std::size_t limit) {
    std::size_t folded = 0;
    mDatabase->Write([&](SqlSession& session) { folded = RollupCounter::Fold(session, limit); });
    return folded;
}

// The count is thrown away: returning at all means the database answered, and a failure reaches
// the caller as an exception. It uses Check rather than Read so as not to wait for a database out
// of reach.
void SqlStorage::CheckDatabase() {
    mDatabase->Check([](SqlSession& session) { session.Run("SELECT COUNT(*) FROM schema_migrations"); });
}

DatabaseFigures SqlStorage::Figures() {
    return mDatabase->Figures();
}

}  // namespace Server
