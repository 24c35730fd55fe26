#pragma once

#include <string>
#include <vector>

#include "server/SqlDatabase.h"

namespace Server {

// The schema's history. Each statement of migration n is one step, run in a
// transaction of its own together with the row that records it (the distributed
// engines that speak PostgreSQL's protocol take one schema change per
// transaction), so a crash or a failing step leaves every earlier step applied
// and recorded, and the next start goes on from the first step not recorded.
// The migration itself is recorded with its last step. The SQL is plain enough
// for SQLite, PostgreSQL and those engines.
struct Migration {
    int version;
    std::vector<std::string> statements;
};

const std::vector<Migration>& SchemaMigrations();

// Brings the database up to the newest version and returns that version. Any
// number of processes may call it at once on one database: the first to take
// the schema lock (SchemaLock.h) applies the steps, the others wait for it and
// then find them applied.
int ApplyMigrations(SqlDatabase& database, const std::vector<Migration>& migrations = SchemaMigrations());

}  // namespace Server
