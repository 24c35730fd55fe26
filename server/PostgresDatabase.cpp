/*
 * Runs units of work as PostgreSQL transactions over a pool of connections and repeats them when
 * that can help. Write, Read and Check all go to Run, which calls RunOnce until it reports DONE,
 * an error escapes or the retries are used up. RunOnce borrows a connection through a Lease, runs
 * the work and sorts failures into lost connections, conflicts and real errors. When a commit is
 * cut short, CommitOutcome asks the database what became of it. Since work may run more than once,
 * it must reset whatever it collects outside the transaction.
 */
#include "server/PostgresDatabase.h"

#include <pqxx/pqxx>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Server {

namespace {

// The twentieth conflict gives up, so at most 19 pauses of 1 to 19 ms are made, 190 ms in all.
constexpr int MAX_CONFLICT_ATTEMPTS = 20;
constexpr auto RECONNECT_PAUSE = std::chrono::milliseconds(100);

using SteadyClock = std::chrono::steady_clock;

// Lends one open transaction to the work; it holds a reference, so it must not be kept after the
// work returns.
class PostgresSession : public SqlSession {
public:
    explicit PostgresSession(pqxx::transaction_base& transaction) : mTransaction(transaction) {}

    // Parameters all travel as text, numbers included, and the server converts them to the types
    // the statement needs. Results come back as text too, with NULL turned into an empty string,
    // so a caller cannot tell the two apart.
    SqlRows Run(std::string_view sql, const std::vector<SqlValue>& params) override {
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const auto& value : params) {
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                texts.push_back(std::to_string(*number));
            } else {
                texts.push_back(std::get<std::string>(value));
            }
        }
        const pqxx::result result =
            mTransaction.exec_params(std::string(sql), pqxx::prepare::make_dynamic_params(texts));
        SqlRows rows;
        rows.reserve(result.size());
        for (const auto& row : result) {
            SqlRow out;
            for (const auto& field : row) {
                out.emplace_back(field.is_null() ? std::string() : std::string(field.c_str()));
            }
            rows.push_back(std::move(out));
        }
        return rows;
    }

private:
    pqxx::transaction_base& mTransaction;
};

// SQLSTATE classes 08 (connection exception) and 57P (the server shutting
// down, crashed or not yet accepting): the session is gone, not the request wrong.
bool IsConnectionLoss(const std::string& state) {
    // rfind from position 0 tests the prefix: "57P01" matches, "57014" does not.
    return state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0;
}

bool IsConflict(const std::string& state) {
    // The codes for a serialization failure and a deadlock, for when they arrive as a plain
    // sql_error and not as pqxx's own classes.
    return state == "40001" || state == "40P01";
}

}  // namespace

// The connections, each lent for one transaction and returned afterwards; a
// broken one is dropped and its place filled by a new connection next time.
class PostgresDatabase::Pool {
public:
    // Opens one connection at once, so a database that cannot be reached fails the start. The
    // other places are null and get a connection when a Lease first takes them.
    Pool(std::string url, std::size_t connections) : mLimit(connections), mUrl(std::move(url)) {
        mIdle.push_back(std::make_unique<pqxx::connection>(mUrl));
        ++mOpen;
        for (std::size_t i = 1; i < connections; ++i) {
            mIdle.push_back(nullptr);
        }
    }

    class Lease {
    public:
        // A place in the pool, and an open connection in it: the pooled one, or a
        // new one when there is none or `fresh` asks for one (waiting for the
        // database to take it when `wait`).
        Lease(Pool& pool, bool fresh, bool wait) : mPool(pool) {
            {
                std::unique_lock lock(pool.mMutex);
                // Waits until a place is free, with no time limit. Entries in mIdle plus the
                // leases out stay constant, which is what caps the connections.
                pool.mFree.wait(lock, [&] { return !pool.mIdle.empty(); });
                mConnection = std::move(pool.mIdle.back());
                pool.mIdle.pop_back();
                ++pool.mBusy;
            }
            // Done after the mutex is released, so a slow connect does not hold up other threads.
            if (fresh || !mConnection || !mConnection->is_open()) {
                // Drops the old connection before opening another, which keeps mOpen right and the
                // limit unbroken.
                Discard();
                try {
                    mConnection = pool.Connect(wait ? RECONNECT_WAIT_MS : 0);
                } catch (...) {
                    // A constructor that throws gets no destructor call, so the place must be
                    // given back here or the pool would shrink for good.
                    mPool.Return(nullptr);
                    throw;
                }
            }
        }
        ~Lease() { mPool.Return(std::move(mConnection)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        pqxx::connection& Connection() { return *mConnection; }
        // Closes the connection but keeps the place, which the destructor then returns empty.
        void Discard() {
            if (mConnection) {
                mConnection.reset();
                --mPool.mOpen;
            }
        }

    private:
        Pool& mPool;
        std::unique_ptr<pqxx::connection> mConnection;
    };

    // Atomic because Figures reads the counters without the mutex while other threads change them.
    std::atomic<std::int64_t> mTransactions{0};
    std::atomic<std::int64_t> mFailed{0};
    std::atomic<std::int64_t> mConflicts{0};
    std::atomic<std::int64_t> mReconnects{0};
    std::atomic<std::int64_t> mOpen{0};
    std::atomic<std::int64_t> mBusy{0};
    std::atomic<std::int64_t> mTransactionMicros{0};
    const std::size_t mLimit;

private:
    // While the database restarts it refuses connections for a moment: keep asking.
    std::unique_ptr<pqxx::connection> Connect(int waitMs) {
        // With a wait of 0 the deadline is now, so the first failure throws; otherwise it tries
        // again while another pause still fits before the deadline.
        const auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            try {
                auto connection = std::make_unique<pqxx::connection>(mUrl);
                ++mOpen;
                return connection;
            } catch (const pqxx::broken_connection& e) {
                if (SteadyClock::now() + RECONNECT_PAUSE > deadline) {
                    throw DatabaseUnavailable(std::string("cannot connect to the database: ") + e.what());
                }
            }
            std::this_thread::sleep_for(RECONNECT_PAUSE);
        }
    }

    void Return(std::unique_ptr<pqxx::connection> connection) {
        // A closed connection goes back as an empty place, so the next Lease opens a new one.
        if (connection && !connection->is_open()) {
            connection.reset();
            --mOpen;
        }
        {
            std::lock_guard lock(mMutex);
            mIdle.push_back(std::move(connection));
            --mBusy;
        }
        mFree.notify_one();
    }

    std::string mUrl;
    std::mutex mMutex;
    std::condition_variable mFree;
    std::vector<std::unique_ptr<pqxx::connection>> mIdle;
};

PostgresDatabase::PostgresDatabase(const std::string& url, std::size_t connections)
    : mPool(std::make_unique<Pool>(url, connections)) {
    // PostgreSQL 10 and later tell a transaction's fate by its id; an engine
    // that cannot leaves a commit cut short unknown.
    try {
        // Probes once, at the start, with the same function CommitOutcome relies on. Just an SQL
        // error means the engine lacks it; a failure to connect leaves the constructor as an
        // exception.
        Pool::Lease lease(*mPool, false, false);
        pqxx::work probe(lease.Connection());
        probe.exec("SELECT txid_status(txid_current())");
        probe.abort();
        mTellsCommitOutcome = true;
    } catch (const pqxx::sql_error&) {
        mTellsCommitOutcome = false;
    }
}

// Defined here, where Pool is a complete type and can be destroyed.
PostgresDatabase::~PostgresDatabase() = default;

void PostgresDatabase::Write(const std::function<void(SqlSession&)>& work) {
    Run(true, work);
}

void PostgresDatabase::Read(const std::function<void(SqlSession&)>& work) {
    Run(false, work);
}

void PostgresDatabase::Check(const std::function<void(SqlSession&)>& work) {
    // Does not wait for a database that is restarting, so a check reports the outage quickly.
    Run(false, work, false);
}

PostgresDatabase::Attempt PostgresDatabase::RunOnce(bool write, const std::function<void(SqlSession&)>& work,
                                                    bool fresh, bool waitForDatabase, std::string& why) {
    // Declared outside the try block, so the transaction inside is gone before a handler discards
    // the connection.
    Pool::Lease lease(*mPool, fresh, waitForDatabase);
    std::string transactionId;
    try {
        if (write) {
            // Serializable isolation makes concurrent writes behave as if run one after another;
            // the price is conflicts, which Run repeats.
            pqxx::transaction<pqxx::serializable> transaction(lease.Connection());
            PostgresSession session(transaction);
            work(session);
            // The id must be read before the commit, as afterwards the connection may be gone.
            if (mTellsCommitOutcome) {
                transactionId = transaction.exec("SELECT txid_current()")[0][0].c_str();
            }
            transaction.commit();
        } else {
            pqxx::read_transaction transaction(lease.Connection());
            PostgresSession session(transaction);
            work(session);
            transaction.commit();
        }
        return Attempt::DONE;
    } catch (const pqxx::in_doubt_error& e) {
        lease.Discard();
        why = e.what();
        // Without an id the outcome stays empty, and the work is not repeated, because it might
        // then be stored twice.
        const auto outcome = transactionId.empty() ? std::string() : CommitOutcome(transactionId);
        if (outcome == "committed") {
            return Attempt::DONE;
        }
        if (outcome == "aborted") {
            return Attempt::LOST;  // nothing was stored: the work may run again
        }
        throw DatabaseUnavailable("the connection broke while committing: " + why);
    } catch (const pqxx::broken_connection& e) {
        lease.Discard();
        why = e.what();
        // The break came before the commit was in doubt, so nothing was stored and the work may
        // run again.
        return Attempt::LOST;
    } catch (const pqxx::serialization_failure&) {
        return Attempt::CONFLICT;
    } catch (const pqxx::deadlock_detected&) {
        return Attempt::CONFLICT;
    } catch (const pqxx::sql_error& e) {
        if (IsConflict(e.sqlstate())) {
            return Attempt::CONFLICT;
        }
        if (!IsConnectionLoss(e.sqlstate())) {
            // An error of the statement itself would fail again, so it goes to the caller.
            throw;
        }
        lease.Discard();
        why = e.what();
        return Attempt::LOST;
    }
}

// What became of a transaction whose commit the connection did not live to
// answer, asked on a new connection: "committed", "aborted", or empty when the
// database cannot tell in time.
std::string PostgresDatabase::CommitOutcome(const std::string& transactionId) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(RECONNECT_WAIT_MS);
    while (SteadyClock::now() < deadline) {
        std::string status;
        try {
            // Asks for a fresh connection, as pooled ones may have died in the same outage.
            Pool::Lease lease(*mPool, true, true);
            pqxx::read_transaction transaction(lease.Connection());
            const auto row = transaction.exec_params("SELECT txid_status($1::bigint)", transactionId)[0][0];
            status = row.is_null() ? "" : row.c_str();
        } catch (const std::exception&) {
            status = "in progress";  // not reachable yet: ask again
        }
        // The server may not yet have noticed the broken session, so "in progress" is asked again;
        // a NULL status returns at once as empty, meaning unknown.
        if (status != "in progress") {
            return status;
        }
        std::this_thread::sleep_for(RECONNECT_PAUSE);
    }
    return {};
}

void PostgresDatabase::Run(bool write, const std::function<void(SqlSession&)>& work, bool waitForDatabase) {
    bool reconnected = false;
    int conflicts = 0;
    const auto started = SteadyClock::now();
    // Called once on each way out, so a unit of work counts as one transaction however many
    // attempts it took. The time runs from before the first attempt and includes waits for a
    // place, retries and pauses.
    const auto finished = [&](bool committed) {
        ++(committed ? mPool->mTransactions : mPool->mFailed);
        mPool->mTransactionMicros +=
            std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - started).count();
    };
    for (;;) {
        std::string why;
        Attempt attempt = Attempt::DONE;
        try {
            // After a loss, reconnected asks for a new connection, because the other idle ones may
            // be broken too.
            attempt = RunOnce(write, work, reconnected, waitForDatabase, why);
        } catch (...) {
            finished(false);
            throw;
        }
        if (attempt == Attempt::DONE) {
            finished(true);
            return;
        }
        if (attempt == Attempt::LOST) {
            ++mPool->mReconnects;
            // One loss is forgiven; a second in the same call ends it.
            if (reconnected) {
                finished(false);
                throw DatabaseUnavailable("the database dropped a new connection too: " + why);
            }
            reconnected = true;
            continue;
        }
        ++mPool->mConflicts;
        if (++conflicts == MAX_CONFLICT_ATTEMPTS) {
            finished(false);
            throw DatabaseUnavailable("the database refused the transaction for conflicts " +
                                      std::to_string(conflicts) + " times");
        }
        // The pause grows by 1 ms with each conflict, which gives the competing transactions time
        // to finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(conflicts));
    }
}

DatabaseFigures PostgresDatabase::Figures() const {
    DatabaseFigures figures;
    figures.engine = "postgresql";
    figures.transactions = mPool->mTransactions;
    figures.failedTransactions = mPool->mFailed;
    figures.conflictRetries = mPool->mConflicts;
    figures.reconnects = mPool->mReconnects;
    figures.connectionsOpen = mPool->mOpen;
    figures.connectionsBusy = mPool->mBusy;
    figures.connectionLimit = static_cast<std::int64_t>(mPool->mLimit);
    // Kept in whole microseconds, reported in seconds: 2500000 gives 2.5.
    figures.transactionSeconds = static_cast<double>(mPool->mTransactionMicros) / 1e6;
    return figures;
}

}  // namespace Server
