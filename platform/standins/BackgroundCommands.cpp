/*
 * Runs queued commands one at a time on a worker thread and posts their statuses to the main
 * thread's queue. The mutex guards the waiting list and the busy and quitting flags, and one
 * condition variable serves both the worker and the destructor.
 */
#include "platform/standins/BackgroundCommands.h"

#include <chrono>

namespace platform {

// The worker uses the other members at once, so mWorker has to stay the last one declared.
BackgroundCommands::BackgroundCommands(std::unique_ptr<CommandRunner> runner, MainThreadQueue& queue)
    : mRunner(std::move(runner)), mQueue(queue), mWorker([this] { Work(); }) {}

BackgroundCommands::~BackgroundCommands() {
    // From here on, statuses already posted find mAlive expired and are dropped.
    mLife.reset();
    std::unique_lock lock(mMutex);
    mQuitting = true;
    mChanged.notify_all();
    // What the player did just before quitting (reminders switched off) gets
    // a moment to reach the system, no more.
    const bool done = mChanged.wait_for(lock, std::chrono::duration<double>(QUIT_WAIT_SECONDS),
                                        [this] { return mWaiting.empty() && !mBusy; });
    if (!done) {
        mWaiting.clear();
        mRunner->Abandon();
    }
    lock.unlock();
    mWorker.join();
}

void BackgroundCommands::Run(std::vector<std::string> arguments, Done done) {
    {
        std::lock_guard lock(mMutex);
        if (mWaiting.size() < MAX_WAITING) {
            mWaiting.push_back({std::move(arguments), std::move(done)});
            mChanged.notify_all();
            return;
        }
    }
    // Posted like any other status, so `done` is not called from inside Run.
    Deliver(std::move(done), -1);
}

void BackgroundCommands::Work() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mChanged.wait(lock, [this] { return mQuitting || !mWaiting.empty(); });
        if (mWaiting.empty()) {
            return;  // quitting, and all done
        }
        Command command = std::move(mWaiting.front());
        mWaiting.pop_front();
        // Set before unlocking, or the destructor could see an empty list and take the command in
        // hand for finished.
        mBusy = true;
        lock.unlock();
        const int status = mRunner->Run(command.arguments);
        Deliver(std::move(command.done), status);
        lock.lock();
        mBusy = false;
        mChanged.notify_all();
    }
}

void BackgroundCommands::Deliver(Done done, int status) {
    if (!done) {
        return;
    }
    mQueue.Post([alive = mAlive, done = std::move(done), status] {
        if (!alive.expired()) {
            done(status);
        }
    });
}

}  // namespace platform
