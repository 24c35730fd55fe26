/*
 * Runs queued jobs on worker threads that share one queue, one mutex and one condition variable.
 * Destruction sets the stop flag, wakes the workers and waits until the queue has drained.
 */
#include "server/RequestThreads.h"

namespace Server {

RequestThreads::RequestThreads(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        mThreads.emplace_back([this] { Work(); });
    }
}

RequestThreads::~RequestThreads() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    for (auto& thread : mThreads) {
        thread.join();
    }
}

void RequestThreads::Add(std::function<void()> job) {
    {
        std::lock_guard lock(mMutex);
        mJobs.push_back(std::move(job));
    }
    mWake.notify_one();
}

void RequestThreads::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mMutex);
            // The predicate is tested before sleeping, so a job added while the workers were busy
            // is not missed.
            mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
            if (mJobs.empty()) {
                return;  // stopping, and every job given is done
            }
            job = std::move(mJobs.front());
            mJobs.pop_front();
        }
        // Runs outside the lock, so jobs can overlap and may call Add. An exception leaving a job
        // would end the process.
        job();
    }
}

}  // namespace Server
