#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/SqlDatabase.h"
#include "server/SqliteConnection.h"

namespace Server {

// SQLite in one file. Writes from all request threads are handed to one
// committer, which runs everything waiting in a single transaction (each job in
// its own savepoint) and syncs once: group commit, so many small reports cost
// one disk flush. A writer returns only after its transaction is committed.
class SqliteDatabase : public SqlDatabase {
public:
    explicit SqliteDatabase(std::string file);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Write(const std::function<void(SqlSession&)>& work) override;
    void Read(const std::function<void(SqlSession&)>& work) override;
    DatabaseFigures Figures() const override;

private:
    struct Job {
        const std::function<void(SqlSession&)>* work = nullptr;
        std::exception_ptr error;
        bool done = false;
    };

    void CommitLoop();
    void CommitBatch(std::vector<Job*>& batch);

    std::string mFile;
    SqliteConnection mWriter;

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::deque<Job*> mPending;
    bool mStopping = false;
    std::thread mCommitter;

    std::mutex mReadersMutex;
    std::vector<std::unique_ptr<SqliteConnection>> mReaders;

    std::atomic<std::int64_t> mCommitted{0};
    std::atomic<std::int64_t> mFailed{0};
    std::atomic<std::int64_t> mReadersOpen{0};
    std::atomic<std::int64_t> mBusy{0};
    std::atomic<std::int64_t> mTransactionMicros{0};
};

}  // namespace Server
