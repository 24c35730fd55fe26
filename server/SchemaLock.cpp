#include "server/SchemaLock.h"

#include <chrono>
#include <iostream>
#include <random>

#include "server/Secrets.h"

namespace Server {

namespace {

constexpr const char* LOCK_NAME = "schema";
constexpr int CREATE_ATTEMPTS = 20;
constexpr auto RENEW_EVERY = std::chrono::milliseconds(SchemaLock::LEASE_MS / 6);

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A pause of 50 to 250 ms, different in each process, so waiting processes do
// not all ask at the same moment.
void Pause() {
    thread_local std::minstd_rand random(std::random_device{}());
    std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 200));
}

bool TableReadable(SqlDatabase& database) {
    try {
        database.Read([](SqlSession& session) { session.Run("SELECT COUNT(*) FROM schema_lock"); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// CREATE TABLE IF NOT EXISTS is not safe against a process creating the same
// table at the same moment (PostgreSQL then refuses one of them on its own
// catalogue's unique index); the loser finds the table made and goes on.
void CreateTable(SqlDatabase& database) {
    for (int attempt = 1;; ++attempt) {
        try {
            database.Write([](SqlSession& session) {
                session.Run(
                    "CREATE TABLE IF NOT EXISTS schema_lock (name TEXT NOT NULL PRIMARY KEY, "
                    "holder TEXT NOT NULL, expires_ms BIGINT NOT NULL)");
            });
            return;
        } catch (const std::exception&) {
            if (TableReadable(database)) {
                return;
            }
            if (attempt == CREATE_ATTEMPTS) {
                throw;
            }
        }
        Pause();
    }
}

}  // namespace

SchemaLock::SchemaLock(SqlDatabase& database, const std::function<bool()>& done)
    : mDatabase(database), mHolder(Hex(RandomBytes(16))) {
    CreateTable(mDatabase);
    bool told = false;
    while (!TryTake()) {
        if (done()) {
            return;
        }
        if (!told) {
            std::cerr
                << "pellmara-backend: another instance is changing the database's schema; waiting for it\n";
            told = true;
        }
        Pause();
    }
    mHeld = true;
    mRenewer = std::thread([this] {
        std::unique_lock lock(mMutex);
        while (!mWake.wait_for(lock, RENEW_EVERY, [this] { return mStopping; })) {
            lock.unlock();
            Renew();
            lock.lock();
        }
    });
}

SchemaLock::~SchemaLock() {
    if (!mHeld) {
        return;
    }
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mRenewer.join();
    try {
        mDatabase.Write([this](SqlSession& session) {
            session.Run("DELETE FROM schema_lock WHERE name = $1 AND holder = $2", {LOCK_NAME, mHolder});
        });
    } catch (const std::exception& e) {
        // The lease runs out by itself; the next process to change the schema waits for that.
        std::cerr << "pellmara-backend: could not give the schema lock back: " << e.what() << "\n";
    }
}

bool SchemaLock::TryTake() {
    bool taken = false;
    mDatabase.Write([&](SqlSession& session) {
        const auto now = NowMs();
        taken = !session
                     .Run(
                         "INSERT INTO schema_lock (name, holder, expires_ms) VALUES ($1, $2, $3) "
                         "ON CONFLICT (name) DO NOTHING RETURNING holder",
                         {LOCK_NAME, mHolder, now + LEASE_MS})
                     .empty();
        if (!taken) {
            // A holder that stopped renewing has died: its lease is taken over.
            taken = !session
                         .Run(
                             "UPDATE schema_lock SET holder = $1, expires_ms = $2 "
                             "WHERE name = $3 AND expires_ms < $4 RETURNING holder",
                             {mHolder, now + LEASE_MS, LOCK_NAME, now})
                         .empty();
        }
    });
    return taken;
}

void SchemaLock::Renew() {
    try {
        mDatabase.Write([this](SqlSession& session) {
            session.Run("UPDATE schema_lock SET expires_ms = $1 WHERE name = $2 AND holder = $3",
                        {NowMs() + LEASE_MS, LOCK_NAME, mHolder});
        });
    } catch (const std::exception& e) {
        std::cerr << "pellmara-backend: could not renew the schema lock: " << e.what() << "\n";
    }
}

}  // namespace Server
