/*
 * Picks the database engine by the prefix of the setting and wraps it in SqlStorage; the
 * connection count goes to PostgreSQL alone.
 */
#include "server/OpenStorage.h"

#include <stdexcept>

#include "server/PostgresDatabase.h"
#include "server/SqlStorage.h"
#include "server/SqliteDatabase.h"

namespace Server {

std::unique_ptr<Storage> OpenStorage(const std::string& database, std::size_t connections) {
    // The prefix has 7 characters: "sqlite:a.db" opens a.db, while a bare "sqlite:" falls through
    // to the throw.
    if (database.rfind("sqlite:", 0) == 0 && database.size() > 7) {
        return std::make_unique<SqlStorage>(std::make_unique<SqliteDatabase>(database.substr(7)));
    }
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) {
        return std::make_unique<SqlStorage>(std::make_unique<PostgresDatabase>(database, connections));
    }
    throw std::runtime_error("--database takes sqlite:FILE or postgresql://…");
}

}  // namespace Server
