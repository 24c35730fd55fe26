#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Server {

using SqlValue = std::variant<std::int64_t, std::string>;
using SqlRow = std::vector<std::string>;
using SqlRows = std::vector<SqlRow>;

// One open transaction. Statements take their values as parameters ($1, $2, …
// in order of first use), never spliced into the text.
class SqlSession {
public:
    virtual ~SqlSession() = default;
    virtual SqlRows Run(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
};

// The database cannot be reached now (it is restarting, failing over, or gone),
// or a commit's outcome is unknown because the connection broke during it: the
// request may be sent again later. Every other failure is a fault of the request
// or of the backend.
class DatabaseUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a database has done since it was opened, for the operator's figures.
struct DatabaseFigures {
    std::string engine;             // "sqlite" or "postgresql"
    std::int64_t transactions = 0;  // committed, reads and writes
    std::int64_t failedTransactions = 0;
    std::int64_t conflictRetries = 0;  // run again after a serialization failure or a deadlock
    std::int64_t reconnects = 0;       // connections the database dropped, replaced
    std::int64_t connectionsOpen = 0;
    std::int64_t connectionsBusy = 0;
    std::int64_t connectionLimit = 0;
    double transactionSeconds = 0;  // the time spent in transactions, summed
};

// A database the storage talks to through transactions. Write runs the work in a
// transaction that is committed before Write returns; Read may see a snapshot.
// Either may run the work more than once (after a conflict or a dropped
// connection), so the work only talks to the session and sets what it returns
// afresh each time. Both throw DatabaseUnavailable as said above.
class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;
    virtual void Write(const std::function<void(SqlSession&)>& work) = 0;
    virtual void Read(const std::function<void(SqlSession&)>& work) = 0;
    // A read that does not wait for a database out of reach: for a health check,
    // which must answer at once.
    virtual void Check(const std::function<void(SqlSession&)>& work) { Read(work); }
    virtual DatabaseFigures Figures() const = 0;
};

}  // namespace Server
