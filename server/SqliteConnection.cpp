#include "server/SqliteConnection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Server {

namespace {

// The database holds every device's id and name: a new file is its owner's
// alone (SQLite gives its -wal and -shm files the same mode). A file that is
// there already keeps its mode, with a word when others may read it.
void CreatePrivately(const std::string& file) {
    if (file.empty() || file.front() == ':' || file.rfind("file:", 0) == 0) {
        return;  // in memory, or a URI naming its own mode
    }
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
        return;
    }
    struct stat status {};
    if (errno == EEXIST && stat(file.c_str(), &status) == 0 && (status.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        std::cerr << "pellmara-backend: " << file << " may be read by others (mode " << mode
                  << "); chmod 600 it and its -wal and -shm files to keep it private\n";
    }
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& file, bool readOnly) {
    if (!readOnly) {
        CreatePrivately(file);
    }
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) |
                      SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &mDb, flags, nullptr) != SQLITE_OK) {
        const std::string message = mDb != nullptr ? sqlite3_errmsg(mDb) : "out of memory";
        sqlite3_close(mDb);
        mDb = nullptr;
        throw std::runtime_error("cannot open " + file + ": " + message);
    }
    sqlite3_busy_timeout(mDb, 10000);
    // The figures read their roll-ups again at every page: keep them in memory
    // rather than reading them from the file each time.
    Run(readOnly ? "PRAGMA cache_size = -16384" : "PRAGMA cache_size = -32768");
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

namespace {

// "$1" is a named parameter to SQLite, and even "?1" is looked up among the
// numbers met so far, which costs a multi-row statement the square of its
// values. Parameters used once each, in order, become plain "?"; others "?N".
std::string NumberedParameters(std::string_view sql) {
    struct Use {
        std::size_t at;
        std::size_t length;
        unsigned long number;
    };
    std::vector<Use> uses;
    bool quoted = false;
    bool inOrder = true;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] == '\'') {
            quoted = !quoted;
        } else if (!quoted && sql[i] == '$' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
            std::size_t end = i + 1;
            while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') {
                ++end;
            }
            const auto number = std::stoul(std::string(sql.substr(i + 1, end - i - 1)));
            inOrder = inOrder && number == uses.size() + 1;
            uses.push_back({i, end - i, number});
            i = end - 1;
        }
    }
    std::string out;
    out.reserve(sql.size());
    std::size_t copied = 0;
    for (const auto& use : uses) {
        out.append(sql.substr(copied, use.at - copied));
        out += inOrder ? std::string("?") : "?" + std::to_string(use.number);
        copied = use.at + use.length;
    }
    out.append(sql.substr(copied));
    return out;
}

}  // namespace

sqlite3_stmt* SqliteConnection::Prepared(std::string_view sql, std::size_t params, bool& kept) {
    const std::string key = NumberedParameters(sql);
    if (auto found = mStatements.find(key); found != mStatements.end()) {
        kept = true;
        return found->second;
    }
    // Multi-row statements come in as many texts as there are batch sizes: only
    // the small ones are kept, so the cache stays small.
    kept = params <= KEPT_PARAMS_LIMIT && mStatements.size() < KEPT_STATEMENTS_LIMIT;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(mDb, key.c_str(), static_cast<int>(key.size()),
                           kept ? SQLITE_PREPARE_PERSISTENT : 0, &statement, nullptr) != SQLITE_OK) {
        Fail("prepare failed");
    }
    if (kept) {
        mStatements.emplace(key, statement);
    }
    return statement;
}

SqlRows SqliteConnection::Run(std::string_view sql, const std::vector<SqlValue>& params) {
    bool kept = false;
    sqlite3_stmt* statement = Prepared(sql, params.size(), kept);
    // Finalised after use unless kept; also on the way out by an exception.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> once(kept ? nullptr : statement, sqlite3_finalize);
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
