#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/SqlDatabase.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Server {

// One SQLite connection used by one thread at a time. Statements are prepared
// once and kept (all but long multi-row ones); values are bound, never written
// into the text.
class SqliteConnection : public SqlSession {
public:
    SqliteConnection(const std::string& file, bool readOnly);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqlRows Run(std::string_view sql, const std::vector<SqlValue>& params = {}) override;

private:
    sqlite3_stmt* Prepared(std::string_view sql, std::size_t params, bool& kept);

    static constexpr std::size_t KEPT_PARAMS_LIMIT = 64;
    static constexpr std::size_t KEPT_STATEMENTS_LIMIT = 256;
    [[noreturn]] void Fail(std::string_view what) const;

    sqlite3* mDb = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> mStatements;
};

}  // namespace Server
