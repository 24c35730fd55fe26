/*
 * Removes stored lines past the retention span, in batches, from a background loop or a direct
 * call to PruneDue. The loop runs a round at once and then sleeps until the next; the sleeps in
 * both methods watch the same stop flag, so destruction cuts them short.
 */
#include "server/RawLinePruner.h"

#include <iostream>

#include "server/MetricTime.h"

namespace Server {

RawLinePruner::RawLinePruner(Storage& storage, int keepDays, Clock clock, bool startThread)
    : mStorage(storage), mKeepMs(std::int64_t{keepDays} * MS_PER_DAY), mClock(std::move(clock)) {
    if (keepDays > 0 && startThread) {
        mThread = std::thread([this] { Loop(); });
    }
}

RawLinePruner::~RawLinePruner() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) {
        mThread.join();
    }
}

int RawLinePruner::PruneDue() {
    if (mKeepMs <= 0) {
        return 0;
    }
    int batches = 0;
    try {
        // The clock is read before each batch, so the cutoff moves on during a long round; a false
        // return ends it.
        while (mStorage.PruneRawLines(mClock() - mKeepMs)) {
            ++batches;
            std::unique_lock lock(mMutex);
            if (mWake.wait_for(lock, PAUSE, [this] { return mStopping; })) {
                break;
            }
        }
        // Rearms the message, so an outage spanning several rounds logs one line.
        mFailureSaid = false;
    } catch (const std::exception& e) {
        // The database may be away for a while; the next round tries again.
        if (!mFailureSaid) {
            std::cerr << "pellmara-backend: pruning old collector lines failed: " << e.what() << "\n";
            mFailureSaid = true;
        }
    }
    return batches;
}

void RawLinePruner::Loop() {
    for (;;) {
        PruneDue();
        std::unique_lock lock(mMutex);
        if (mWake.wait_for(lock, EVERY, [this] { return mStopping; })) {
            return;
        }
    }
}

}  // namespace Server
