#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Server {

// A fixed set of request threads taking jobs in order. Going, it lets its
// threads finish every job given, then joins them.
class RequestThreads {
public:
    explicit RequestThreads(std::size_t count);
    ~RequestThreads();
    RequestThreads(const RequestThreads&) = delete;
    RequestThreads& operator=(const RequestThreads&) = delete;

    // Safe from any thread.
    void Add(std::function<void()> job);

private:
    void Work();

    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::function<void()>> mJobs;
    bool mStopping = false;
    std::vector<std::thread> mThreads;
};

}  // namespace Server
