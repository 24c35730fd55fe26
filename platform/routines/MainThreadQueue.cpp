/*
 * Hands callables from posting threads to the thread that calls Drain. Post appends under mMutex,
 * raises mMayHoldWork and then runs the waker; Drain takes the whole list at once and runs it in
 * order. The flag changes only under the lock, so it stays in step with the list.
 */
#include "platform/routines/MainThreadQueue.h"

#include <exception>

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"

namespace platform {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) {
        return;
    }
    {
        const std::lock_guard lock(mMutex);
        mPending.push_back(std::move(work));
        mMayHoldWork.store(true, std::memory_order_release);
    }
    // Runs after the lock is released, so a waker that asks this queue something does not
    // deadlock.
    Game::ActionExtension::Run(mWaker);
}

void MainThreadQueue::SetWaker(std::function<void()> waker) {
    mWaker = std::move(waker);
}

int MainThreadQueue::Drain() {
    if (!mMayHoldWork.load(std::memory_order_acquire)) {
        return 0;
    }
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard lock(mMutex);
        // Work runs from the swapped-out batch without the lock, so it may call Post itself.
        batch.swap(mPending);
        mMayHoldWork.store(false, std::memory_order_relaxed);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& exception) {
            Game::MyLogger::LogException(this, exception);
        } catch (...) {
            Game::MyLogger::LogError(this, "Posted work threw an unknown exception");
        }
    }
    return static_cast<int>(batch.size());
}

bool MainThreadQueue::IsEmpty() const {
    if (!mMayHoldWork.load(std::memory_order_acquire)) {
        return true;
    }
    const std::lock_guard lock(mMutex);
    return mPending.empty();
}

}  // namespace platform
