#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Server {

SqliteConnection::SqliteConnection(const std::string& file, bool readOnly) {
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) |
                      SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &mDb, flags, nullptr) != SQLITE_OK) {
        const std::string message = mDb != nullptr ? sqlite3_errmsg(mDb) : "out of memory";
        sqlite3_close(mDb);
        mDb = nullptr;
        throw std::runtime_error("cannot open " + file + ": " + message);
    }
    sqlite3_busy_timeout(mDb, 10000);
    if (!readOnly) {
        // WAL lets the dashboard read while reports are written; FULL makes a
        // commit survive a power cut, so an acknowledged report is on disk.
        Run("PRAGMA journal_mode=WAL");
        Run("PRAGMA synchronous=FULL");
    }
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, statement] : mStatements) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(mDb);
}

void SqliteConnection::Fail(std::string_view what) const {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(mDb));
}

sqlite3_stmt* SqliteConnection::Prepared(std::string_view sql) {
    const std::string key(sql);
    if (auto found = mStatements.find(key); found != mStatements.end()) {
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(mDb, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
        Fail("prepare failed");
    }
    mStatements.emplace(key, statement);
    return statement;
}

SqlRows SqliteConnection::Run(std::string_view sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* statement = Prepared(sql);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        int status = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
            status = sqlite3_bind_int64(statement, index, *number);
        } else {
            const auto& text = std::get<std::string>(params[i]);
            status = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
        }
        if (status != SQLITE_OK) {
            Fail("bind failed");
        }
    }
    SqlRows rows;
    for (;;) {
        const int status = sqlite3_step(statement);
        if (status == SQLITE_DONE) {
            break;
        }
        if (status != SQLITE_ROW) {
            const std::string message = sqlite3_errmsg(mDb);
            sqlite3_reset(statement);
            throw std::runtime_error("statement failed: " + message);
        }
        SqlRow row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            const auto* text = sqlite3_column_text(statement, c);
            const int size = sqlite3_column_bytes(statement, c);
            row.emplace_back(text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                                           static_cast<std::size_t>(size))
                                             : std::string());
        }
        rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
}

}  // namespace Server
