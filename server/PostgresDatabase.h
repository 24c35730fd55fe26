#pragma once

#include <memory>
#include <string>

#include "server/SqlDatabase.h"

namespace Server {

// PostgreSQL (or an engine speaking its protocol) through a small pool of
// connections. Writes run serializable; reads and writes are run again when the
// database refuses them for a serialization failure or a deadlock, as
// distributed engines do under contention. A connection the database dropped
// (a restart, a fail-over) is discarded and the work run once more on a new
// connection, which waits up to RECONNECT_WAIT_MS for the database to be back.
// A connection that breaks while committing leaves the commit's fate unknown:
// the new connection asks the database what became of the transaction (by its
// id, where the engine can tell), so that a stored write is answered as stored
// and one that was not is run again.
class PostgresDatabase : public SqlDatabase {
public:
    static constexpr int RECONNECT_WAIT_MS = 10000;

    // Opens the first connection at once, so that a wrong address fails here.
    PostgresDatabase(const std::string& url, std::size_t connections);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    void Write(const std::function<void(SqlSession&)>& work) override;
    void Read(const std::function<void(SqlSession&)>& work) override;
    void Check(const std::function<void(SqlSession&)>& work) override;
    DatabaseFigures Figures() const override;

private:
    class Pool;
    enum class Attempt { DONE, LOST, CONFLICT };

    void Run(bool write, const std::function<void(SqlSession&)>& work, bool waitForDatabase = true);
    Attempt RunOnce(bool write, const std::function<void(SqlSession&)>& work, bool fresh,
                    bool waitForDatabase, std::string& why);
    std::string CommitOutcome(const std::string& transactionId);

    std::unique_ptr<Pool> mPool;
    bool mTellsCommitOutcome = false;
};

}  // namespace Server
