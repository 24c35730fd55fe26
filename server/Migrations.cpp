/*
 * Lists the schema's versions, 1 to 20, in the order ApplyMigrations runs them. Version 1 creates
 * the raw tables and two indexes in twelve steps, and each later version is a single statement.
 * Versions 2 to 11 add sender columns and line ids to the event and crash tables, 12 to 18 create
 * the roll-up tables, and 19 and 20 fill rollup_counts from the events already stored. Order
 * matters: the index of version 6 needs the column of version 2, and versions 19 and 20 need the
 * table of version 13.
 */
#include "server/Migrations.h"

#include <string>

namespace Server {

// A change to the schema goes in as a new entry at the end with a higher number. The runner
// compares version numbers and step positions, not the SQL, so an edited statement would not run
// on a database that has recorded it, and old and new databases would differ. Statements added to
// a recorded version would be passed over in the same way.
const std::vector<Migration>& SchemaMigrations() {
    // Tables may hold rows when a column is added, so NOT NULL columns bring a default. The
    // line_id columns stay nullable instead: older rows get NULL, and SQLite and PostgreSQL let a
    // unique index hold many NULLs, so those rows do not clash. In version 20 the remainder is
    // taken off before dividing, which leaves an exact multiple of 24: hour 50 gives (50 - 2) /
    // 24, day 2.
    static const std::vector<Migration> migrations = {
        {1,
         {
             "CREATE TABLE devices (uid TEXT NOT NULL, pkg TEXT NOT NULL, plateform TEXT NOT NULL, "
             "install_source TEXT NOT NULL, install_mode TEXT NOT NULL, device_model TEXT NOT NULL, "
             "device_name TEXT NOT NULL, device_type TEXT NOT NULL, language TEXT NOT NULL, "
             "is_mobile TEXT NOT NULL, screen_dimensions TEXT NOT NULL, screen_dpi TEXT NOT NULL, "
             "user_name TEXT NOT NULL, first_seen_ms BIGINT NOT NULL, last_seen_ms BIGINT NOT NULL, "
             "PRIMARY KEY (uid, pkg))",
             "CREATE TABLE device_reports (uid TEXT NOT NULL, pkg TEXT NOT NULL, plateform TEXT NOT NULL, "
             "install_source TEXT NOT NULL, install_mode TEXT NOT NULL, device_model TEXT NOT NULL, "
             "device_name TEXT NOT NULL, device_type TEXT NOT NULL, language TEXT NOT NULL, "
             "is_mobile TEXT NOT NULL, screen_dimensions TEXT NOT NULL, screen_dpi TEXT NOT NULL, "
             "received_ms BIGINT NOT NULL)",
             "CREATE TABLE name_changes (uid TEXT NOT NULL, pkg TEXT NOT NULL, user_name TEXT NOT NULL, "
             "received_ms BIGINT NOT NULL)",
             "CREATE TABLE ad_events (uid TEXT NOT NULL, pkg TEXT NOT NULL, kind TEXT NOT NULL, "
             "placement TEXT NOT NULL, received_ms BIGINT NOT NULL)",
             "CREATE TABLE ad_queries (uid TEXT NOT NULL, pkg TEXT NOT NULL, placement TEXT NOT NULL, "
             "allowed INTEGER NOT NULL, received_ms BIGINT NOT NULL)",
             "CREATE TABLE interstitial_grants (uid TEXT NOT NULL, pkg TEXT NOT NULL, "
             "granted_ms BIGINT NOT NULL, PRIMARY KEY (uid, pkg))",
             "CREATE TABLE games (uid TEXT NOT NULL, pkg TEXT NOT NULL, won INTEGER NOT NULL, "
             "rounds INTEGER NOT NULL, received_ms BIGINT NOT NULL)",
             "CREATE TABLE analytics_events (event_time TEXT NOT NULL, name TEXT NOT NULL, "
             "params TEXT NOT NULL, hour BIGINT NOT NULL, received_ms BIGINT NOT NULL)",
             "CREATE TABLE crash_lines (line_time TEXT NOT NULL, kind TEXT NOT NULL, text TEXT NOT NULL, "
             "received_ms BIGINT NOT NULL)",
             "CREATE TABLE settings (name TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL)",
             "CREATE INDEX crash_lines_by_time ON crash_lines (received_ms)",
             "CREATE INDEX analytics_events_by_hour ON analytics_events (hour, name)",
         }},
        // Collector lines name their sender and carry an id, stored once.
        {2, {"ALTER TABLE analytics_events ADD COLUMN line_id TEXT"}},
        {3, {"ALTER TABLE analytics_events ADD COLUMN device_id TEXT NOT NULL DEFAULT ''"}},
        {4, {"ALTER TABLE analytics_events ADD COLUMN game_version TEXT NOT NULL DEFAULT ''"}},
        {5, {"ALTER TABLE analytics_events ADD COLUMN session_id TEXT NOT NULL DEFAULT ''"}},
        {6, {"CREATE UNIQUE INDEX analytics_events_by_line_id ON analytics_events (line_id)"}},
        {7, {"ALTER TABLE crash_lines ADD COLUMN line_id TEXT"}},
        {8, {"ALTER TABLE crash_lines ADD COLUMN device_id TEXT NOT NULL DEFAULT ''"}},
        {9, {"ALTER TABLE crash_lines ADD COLUMN game_version TEXT NOT NULL DEFAULT ''"}},
        {10, {"ALTER TABLE crash_lines ADD COLUMN session_id TEXT NOT NULL DEFAULT ''"}},
        {11, {"CREATE UNIQUE INDEX crash_lines_by_line_id ON crash_lines (line_id)"}},
        // The roll-ups: what the figures read, kept up to date with every write.
        {12,
         {"CREATE TABLE device_profiles (device_id TEXT NOT NULL PRIMARY KEY, device_no BIGINT NOT NULL, "
          "first_ms BIGINT NOT NULL, first_version TEXT NOT NULL, first_test INTEGER NOT NULL, "
          "game_version TEXT NOT NULL, version_ms BIGINT NOT NULL, test INTEGER NOT NULL)"}},
        {13,
         {"CREATE TABLE rollup_counts (metric TEXT NOT NULL, span_kind TEXT NOT NULL, bucket BIGINT NOT "
          "NULL, "
          "game_version TEXT NOT NULL, test INTEGER NOT NULL, key1 TEXT NOT NULL, key2 TEXT NOT NULL, "
          "key3 TEXT NOT NULL, amount BIGINT NOT NULL, "
          "PRIMARY KEY (metric, span_kind, bucket, game_version, test, key1, key2, key3))"}},
        {14,
         {"CREATE TABLE device_sets (metric TEXT NOT NULL, set_key TEXT NOT NULL, span_kind TEXT NOT NULL, "
          "game_version TEXT NOT NULL, test INTEGER NOT NULL, bucket BIGINT NOT NULL, device_no BIGINT NOT "
          "NULL, PRIMARY KEY (metric, set_key, span_kind, game_version, test, bucket, device_no))"}},
        {15,
         {"CREATE TABLE sessions (session_id TEXT NOT NULL PRIMARY KEY, device_id TEXT NOT NULL, "
          "game_version TEXT NOT NULL, test INTEGER NOT NULL, first_ms BIGINT NOT NULL, last_ms BIGINT NOT "
          "NULL)"}},
        {16,
         {"CREATE TABLE crash_groups (fingerprint TEXT NOT NULL PRIMARY KEY, kind TEXT NOT NULL, "
          "sample TEXT NOT NULL, sample_time TEXT NOT NULL, first_ms BIGINT NOT NULL, last_ms BIGINT NOT "
          "NULL)"}},
        // Writes add their sums here, where they never meet another write's row;
        // a background fold moves them into rollup_counts.
        {17,
         {"CREATE TABLE rollup_deltas (delta_id BIGINT NOT NULL PRIMARY KEY, metric TEXT NOT NULL, "
          "span_kind TEXT NOT NULL, bucket BIGINT NOT NULL, game_version TEXT NOT NULL, test INTEGER NOT "
          "NULL, "
          "key1 TEXT NOT NULL, key2 TEXT NOT NULL, key3 TEXT NOT NULL, amount BIGINT NOT NULL)"}},
        {18, {"CREATE INDEX rollup_deltas_by_bucket ON rollup_deltas (metric, span_kind, bucket)"}},
        // The events stored before the roll-ups, counted by the hour and day they arrived.
        {19,
         {"INSERT INTO rollup_counts (metric, span_kind, bucket, game_version, test, key1, key2, key3, "
          "amount) "
          "SELECT 'events', 'h', hour, '', 0, name, '', '', COUNT(*) FROM analytics_events GROUP BY hour, "
          "name"}},
        {20,
         {"INSERT INTO rollup_counts (metric, span_kind, bucket, game_version, test, key1, key2, key3, "
          "amount) "
          // The day as an exact whole number on every engine (some divide integers into decimals).
          "SELECT 'events', 'd', CAST((hour - hour % 24) / 24 AS BIGINT), '', 0, name, '', '', COUNT(*) "
          "FROM analytics_events GROUP BY CAST((hour - hour % 24) / 24 AS BIGINT), name"}},
    };
    // The list is built on the first call, which C++ guards against threads arriving together, and
    // lives until the program ends, so callers may keep the reference. Its last entry must carry
    // the highest version, because ApplyMigrations returns that one. Versions 19 and 20 insert
    // plain counts, grouped so that each row has its own primary key; running either twice would
    // meet the rows of the first run, so they rely on being recorded in the same transaction.
    return migrations;
}

}  // namespace Server
