/*
 * Gathers writes from many threads into batches for one commit thread and its single writing
 * connection, so that one COMMIT serves several callers. Write queues a job, sleeps until its
 * batch is finished and rethrows that job's error. Reads skip the queue: each runs in its caller's
 * thread on a read-only connection taken from a pool or newly opened. mMutex guards the queue and
 * the done flags, mReadersMutex the pool.
 */
#include "server/SqliteDatabase.h"

#include <chrono>
#include <utility>

namespace Server {

namespace {

constexpr std::size_t MAX_BATCH = 512;

// Adds the time since it was made to a sum of microseconds when it goes.
class Timed {
public:
    explicit Timed(std::atomic<std::int64_t>& micros) : mMicros(micros) {}
    ~Timed() {
        mMicros +=
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - mStart)
                .count();
    }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    std::atomic<std::int64_t>& mMicros;
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

}  // namespace

// The writer opens first with leave to create the file, which a read-only connection could not do.
SqliteDatabase::SqliteDatabase(std::string file)
    : mFile(std::move(file)), mWriter(mFile, false), mCommitter([this] { CommitLoop(); }) {}

// Writes already queued are still committed: the loop ends only once the queue is empty.
SqliteDatabase::~SqliteDatabase() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mCommitter.join();
}

// The queue holds a pointer to a Job on this stack, so the call must not return before `done` is
// set.
void SqliteDatabase::Write(const std::function<void(SqlSession&)>& work) {
    Job job;
    job.work = &work;
    std::unique_lock lock(mMutex);
    mPending.push_back(&job);
    mWake.notify_one();
    mDone.wait(lock, [&] { return job.done; });
    if (job.error) {
        std::rethrow_exception(job.error);
    }
}

void SqliteDatabase::CommitLoop() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [&] { return mStopping || !mPending.empty(); });
        if (mPending.empty()) {
            return;  // stopping, and every queued write has been committed
        }
        std::vector<Job*> batch;
        while (!mPending.empty() && batch.size() < MAX_BATCH) {
            batch.push_back(mPending.front());
            mPending.pop_front();
        }
        // Unlocked while the batch runs, so new writes can queue up for the next one.
        lock.unlock();
        CommitBatch(batch);
        lock.lock();
        for (Job* job : batch) {
            job->done = true;
        }
        mDone.notify_all();
    }
}

void SqliteDatabase::CommitBatch(std::vector<Job*>& batch) {
    const Timed timed(mTransactionMicros);
    ++mBusy;
    try {
        mWriter.Run("BEGIN IMMEDIATE");
        for (Job* job : batch) {
            // Each job has its own savepoint, so one that throws is undone without losing its
            // neighbours' work.
            mWriter.Run("SAVEPOINT job");
            try {
                (*job->work)(mWriter);
                mWriter.Run("RELEASE job");
            } catch (...) {
                job->error = std::current_exception();
                mWriter.Run("ROLLBACK TO job");
                // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE removes
                // it.
                mWriter.Run("RELEASE job");
            }
        }
        mWriter.Run("COMMIT");
    } catch (...) {
        const auto error = std::current_exception();
        try {
            mWriter.Run("ROLLBACK");
        } catch (...) {
            // Already rolled back by SQLite itself; the jobs are told below.
        }
        // When the COMMIT fails nothing was stored, so jobs that had succeeded get this error too.
        // A job with its own error keeps it.
        for (Job* job : batch) {
            if (!job->error) {
                job->error = error;
            }
        }
    }
    for (const Job* job : batch) {
        ++(job->error ? mFailed : mCommitted);
    }
    --mBusy;
}

void SqliteDatabase::Read(const std::function<void(SqlSession&)>& work) {
    std::unique_ptr<SqliteConnection> connection;
    {
        std::lock_guard lock(mReadersMutex);
        if (!mReaders.empty()) {
            connection = std::move(mReaders.back());
            mReaders.pop_back();
        }
    }
    // Opened outside the lock, so a slow open does not hold up other readers. The pool grows to
    // the largest number of reads at once.
    if (!connection) {
        connection = std::make_unique<SqliteConnection>(mFile, true);
        ++mReadersOpen;
    }
    {
        const Timed timed(mTransactionMicros);
        ++mBusy;
        connection->Run("BEGIN");
        try {
            work(*connection);
            connection->Run("COMMIT");
        } catch (...) {
            --mBusy;
            ++mFailed;
            --mReadersOpen;  // dropped with its transaction
            connection->Run("ROLLBACK");
            throw;
        }
        --mBusy;
        ++mCommitted;
    }
    // Returned only after success; a connection whose work threw is closed instead of being used
    // again.
    std::lock_guard lock(mReadersMutex);
    mReaders.push_back(std::move(connection));
}

DatabaseFigures SqliteDatabase::Figures() const {
    DatabaseFigures figures;
    figures.engine = "sqlite";
    figures.transactions = mCommitted;
    figures.failedTransactions = mFailed;
    figures.connectionsOpen = mReadersOpen + 1;  // and the one writer
    figures.connectionsBusy = mBusy;
    figures.transactionSeconds = static_cast<double>(mTransactionMicros) / 1e6;
    return figures;
}

}  // namespace Server
