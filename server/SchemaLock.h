#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "server/SqlDatabase.h"

namespace Server {

// One holder at a time for changing the schema, among every process using the
// database. The lock is a row taken with a conditional insert: PostgreSQL's
// advisory locks would do on PostgreSQL itself, but not every distributed
// engine that speaks its protocol has them (CockroachDB has none), and a row
// works on every engine and on SQLite alike. The row carries a lease that the holder renews
// from a thread of its own while it works; a holder that died leaves a lease
// that runs out, and the next process takes the lock over (the processes'
// clocks are taken to agree within a few seconds).
class SchemaLock {
public:
    static constexpr std::int64_t LEASE_MS = 30000;

    // Creates the lock's table if need be (several processes may be creating it
    // at once), then waits until the lock is taken, or until `done` says the work
    // needs no lock any more. Throws what the database throws otherwise.
    SchemaLock(SqlDatabase& database, const std::function<bool()>& done);
    // Gives the lock back (when it was taken).
    ~SchemaLock();
    SchemaLock(const SchemaLock&) = delete;
    SchemaLock& operator=(const SchemaLock&) = delete;

    bool Held() const { return mHeld; }

private:
    bool TryTake();
    void Renew();

    SqlDatabase& mDatabase;
    std::string mHolder;
    bool mHeld = false;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
    std::thread mRenewer;
};

}  // namespace Server
