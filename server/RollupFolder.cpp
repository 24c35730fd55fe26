/*
 * One background thread drains the waiting deltas batch by batch, then sleeps until the next round
 * is due. mStopping, guarded by mMutex, lets the destructor cut the sleep short or end a long
 * drain between two batches.
 */
#include "server/RollupFolder.h"

#include <iostream>

namespace Server {

RollupFolder::RollupFolder(Storage& storage, bool startThread) : mStorage(storage) {
    if (startThread) {
        mThread = std::thread([this] { Loop(); });
    }
}

RollupFolder::~RollupFolder() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) {
        mThread.join();
    }
}

std::size_t RollupFolder::FoldAll() {
    std::size_t total = 0;
    try {
        for (std::size_t folded = mStorage.FoldRollups(BATCH); folded > 0;
             folded = mStorage.FoldRollups(BATCH)) {
            total += folded;
            // Taken only after a batch, not during one, so the destructor waits for at most one
            // more batch.
            std::lock_guard lock(mMutex);
            if (mStopping) {
                break;
            }
        }
        // A round without an exception rearms the message, so each run of failures is logged once.
        mFailureSaid = false;
    } catch (const std::exception& e) {
        // The figures stay right meanwhile (they read both); the next round tries again.
        if (!mFailureSaid) {
            std::cerr << "pellmara-backend: folding the figures' sums failed: " << e.what() << "\n";
            mFailureSaid = true;
        }
    }
    return total;
}

void RollupFolder::Loop() {
    for (;;) {
        FoldAll();
        std::unique_lock lock(mMutex);
        if (mWake.wait_for(lock, EVERY, [this] { return mStopping; })) {
            return;
        }
    }
}

}  // namespace Server
