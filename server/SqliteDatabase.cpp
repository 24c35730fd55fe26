#include "server/SqliteDatabase.h"

#include <utility>

namespace Server {

namespace {
constexpr std::size_t MAX_BATCH = 512;
}

SqliteDatabase::SqliteDatabase(std::string file)
    : mFile(std::move(file)), mWriter(mFile, false), mCommitter([this] { CommitLoop(); }) {}

SqliteDatabase::~SqliteDatabase() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mCommitter.join();
}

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
    try {
        mWriter.Run("BEGIN IMMEDIATE");
        for (Job* job : batch) {
            mWriter.Run("SAVEPOINT job");
            try {
                (*job->work)(mWriter);
                mWriter.Run("RELEASE job");
            } catch (...) {
                job->error = std::current_exception();
                mWriter.Run("ROLLBACK TO job");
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
        for (Job* job : batch) {
            if (!job->error) {
                job->error = error;
            }
        }
    }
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
    if (!connection) {
        connection = std::make_unique<SqliteConnection>(mFile, true);
    }
    connection->Run("BEGIN");
    try {
        work(*connection);
        connection->Run("COMMIT");
    } catch (...) {
        connection->Run("ROLLBACK");
        throw;
    }
    std::lock_guard lock(mReadersMutex);
    mReaders.push_back(std::move(connection));
}

}  // namespace Server
