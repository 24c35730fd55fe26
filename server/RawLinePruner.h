#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "server/Storage.h"

namespace Server {

// Keeps the raw collector lines for keepDays and prunes older ones on a thread
// of its own, an hour of lines per transaction with a pause between, so that no
// request waits for it. The roll-ups and crash samples are never pruned.
// keepDays 0 keeps everything.
class RawLinePruner {
public:
    using Clock = std::function<std::int64_t()>;

    RawLinePruner(Storage& storage, int keepDays, Clock clock, bool startThread = true);
    ~RawLinePruner();
    RawLinePruner(const RawLinePruner&) = delete;
    RawLinePruner& operator=(const RawLinePruner&) = delete;

    // Prunes all that is due now; returns the batches it took.
    int PruneDue();

    static constexpr std::chrono::minutes EVERY{10};
    static constexpr std::chrono::milliseconds PAUSE{20};

private:
    void Loop();

    Storage& mStorage;
    std::int64_t mKeepMs;
    Clock mClock;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
    bool mFailureSaid = false;
    std::thread mThread;
};

}  // namespace Server
