/*
 * Brings a database's schema up to date by running the migrations it has not recorded.
 * ApplyMigrations first looks without a lock, then takes the schema lock, makes the two
 * bookkeeping tables and reads the applied versions again before Apply runs what is left. Progress
 * lives in the database itself, in schema_migrations and schema_steps, so a later run can go on
 * from there.
 */
#include <chrono>
#include <set>
#include <string>

#include "server/Migrations.h"
#include "server/SchemaLock.h"

namespace Server {

namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The versions recorded as applied; none while the table does not exist yet.
std::set<std::string> AppliedVersions(SqlDatabase& database) {
    // Rows come back as text, so versions are kept and compared as text; just membership counts,
    // not the order.
    std::set<std::string> versions;
    try {
        database.Read([&](SqlSession& session) {
            // The database may run this work again after a conflict or a lost connection, so each
            // run starts from an empty set.
            versions.clear();
            for (const auto& row : session.Run("SELECT version FROM schema_migrations")) {
                versions.insert(row[0]);
            }
        });
    } catch (const std::exception&) {
        versions.clear();
    }
    return versions;
}

bool AllApplied(SqlDatabase& database, const std::vector<Migration>& migrations) {
    const auto applied = AppliedVersions(database);
    // Checks each version, not just the highest: with 1, 2 and 4 recorded, a list of 1 to 4 still
    // gives false. An empty list gives true.
    for (const auto& migration : migrations) {
        if (applied.count(std::to_string(migration.version)) == 0) {
            return false;
        }
    }
    return true;
}

// Steps are known by their position in the list, so statements of a partly applied migration must
// keep their places. With three steps and step 0 recorded, 0 is skipped, 1 is run and recorded,
// and 2 is run and recorded together with the version.
void Apply(SqlDatabase& database, const Migration& migration) {
    const std::int64_t version = migration.version;
    std::set<std::string> stepsDone;
    database.Read([&](SqlSession& session) {
        stepsDone.clear();
        for (const auto& row : session.Run("SELECT step FROM schema_steps WHERE version = $1", {version})) {
            stepsDone.insert(row[0]);
        }
    });
    const auto& steps = migration.statements;
    for (std::size_t step = 0; step < steps.size(); ++step) {
        const bool last = step + 1 == steps.size();
        // A recorded last step still goes on, because the version row is written in its
        // transaction; its SQL is not run again.
        if (stepsDone.count(std::to_string(step)) != 0 && !last) {
            continue;
        }
        database.Write([&](SqlSession& session) {
            if (stepsDone.count(std::to_string(step)) == 0) {
                session.Run(steps[step]);
                session.Run("INSERT INTO schema_steps (version, step, applied_ms) VALUES ($1, $2, $3)",
                            {version, static_cast<std::int64_t>(step), NowMs()});
            }
            if (last) {
                session.Run("INSERT INTO schema_migrations (version, applied_ms) VALUES ($1, $2)",
                            {version, NowMs()});
            }
        });
    }
    // Without steps the loop writes nothing, and an unrecorded version would make AllApplied false
    // at each start.
    if (steps.empty()) {
        database.Write([&](SqlSession& session) {
            session.Run("INSERT INTO schema_migrations (version, applied_ms) VALUES ($1, $2)",
                        {version, NowMs()});
        });
    }
}

}  // namespace

int ApplyMigrations(SqlDatabase& database, const std::vector<Migration>& migrations) {
    // Takes the last entry as the newest, so the list must be in rising order of version.
    const int newest = migrations.empty() ? 0 : migrations.back().version;
    // Most starts find the schema current and need no lock at all.
    if (AllApplied(database, migrations)) {
        return newest;
    }
    SchemaLock lock(database, [&] { return AllApplied(database, migrations); });
    if (!lock.Held()) {
        return newest;  // another process applied them while this one waited
    }
    // Only the lock's holder gets here, so these are created by one process at a time.
    database.Write([](SqlSession& session) {
        session.Run(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER NOT NULL PRIMARY KEY, "
            "applied_ms BIGINT NOT NULL)");
    });
    database.Write([](SqlSession& session) {
        session.Run(
            "CREATE TABLE IF NOT EXISTS schema_steps (version INTEGER NOT NULL, step INTEGER NOT NULL, "
            "applied_ms BIGINT NOT NULL, PRIMARY KEY (version, step))");
    });
    // Read again under the lock, since another process may have applied some versions after the
    // first look.
    const auto applied = AppliedVersions(database);
    for (const auto& migration : migrations) {
        if (applied.count(std::to_string(migration.version)) == 0) {
            Apply(database, migration);
        }
    }
    return newest;
}

}  // namespace Server
