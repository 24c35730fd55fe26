#pragma once

#include <string>
#include <vector>

#include "server/SqlDatabase.h"

namespace Server {

// The schema's history: migration n is applied once, in one transaction that
// also records it, so a crash leaves either all of it or none. The SQL is plain
// enough for SQLite, PostgreSQL and the distributed engines that speak its protocol.
struct Migration {
    int version;
    std::vector<std::string> statements;
};

const std::vector<Migration>& SchemaMigrations();

// Brings the database up to the newest version; returns that version.
int ApplyMigrations(SqlDatabase& database, const std::vector<Migration>& migrations = SchemaMigrations());

}  // namespace Server
