#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Work handed to the main thread by other threads (the HTTP worker): Post may
// be called from any thread; the frame loop drains the queue once per frame on
// the main thread, in posting order. Work posted while draining runs next frame.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Called after every Post, on the posting thread: wakes the sleeping frame loop.
    void SetWaker(std::function<void()> waker);
    // Runs what was posted so far; returns how many ran. An exception thrown by
    // one piece of work is logged and does not stop the others.
    int Drain();
    bool IsEmpty() const;

private:
    mutable std::mutex mMutex;
    std::vector<std::function<void()>> mPending;
    // Whether mPending may hold work: the frame loop asks every frame, and
    // most frames find nothing, so it looks here before taking the lock.
    std::atomic<bool> mMayHoldWork{false};
    std::function<void()> mWaker;  // set before other threads post
};

}  // namespace platform
