#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "server/Storage.h"

namespace Server {

// Folds the sums each write leaves in rollup_deltas into rollup_counts, on a
// thread of its own every few seconds, so that the figures read few rows while
// the writes never update a row another write is updating.
class RollupFolder {
public:
    explicit RollupFolder(Storage& storage, bool startThread = true);
    ~RollupFolder();
    RollupFolder(const RollupFolder&) = delete;
    RollupFolder& operator=(const RollupFolder&) = delete;

    // Folds all that waits, a batch per transaction; returns the sums folded.
    std::size_t FoldAll();

    static constexpr std::chrono::seconds EVERY{2};
    static constexpr std::size_t BATCH = 5000;

private:
    void Loop();

    Storage& mStorage;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
    bool mFailureSaid = false;
    std::thread mThread;
};

}  // namespace Server
