#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/routines/MainThreadQueue.h"
#include "platform/standins/CommandRunner.h"

namespace platform {

// Commands the game starts and never waits for (the reminders' session
// timers): they run one after the other, in the order given, on a thread of
// their own through a CommandRunner, which bounds each; a command's exit
// status comes back on the main thread through `queue`, on a later frame.
//
// Destroying it (quitting) waits at most QUIT_WAIT_SECONDS for what is
// waiting, then kills the command running and drops the rest: nothing is left
// running or unreaped, and no status is delivered afterwards.
class BackgroundCommands {
public:
    using Done = std::function<void(int status)>;

    static constexpr double QUIT_WAIT_SECONDS = 1.0;
    // Beyond this many waiting, a command is refused (status -1): a runner
    // whose every command hangs cannot make the list grow without end.
    static constexpr std::size_t MAX_WAITING = 64;

    BackgroundCommands(std::unique_ptr<CommandRunner> runner, MainThreadQueue& queue);
    ~BackgroundCommands();
    BackgroundCommands(const BackgroundCommands&) = delete;
    BackgroundCommands& operator=(const BackgroundCommands&) = delete;

    // Main thread. Returns at once; `done`, when given, hears the status.
    void Run(std::vector<std::string> arguments, Done done = {});

private:
    struct Command {
        std::vector<std::string> arguments;
        Done done;
    };

    void Work();
    void Deliver(Done done, int status);

    std::unique_ptr<CommandRunner> mRunner;
    MainThreadQueue& mQueue;
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
    const std::weak_ptr<int> mAlive = mLife;  // read by the worker; never changes
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Command> mWaiting;
    bool mBusy = false;  // the worker is running a command
    bool mQuitting = false;
    std::thread mWorker;
};

}  // namespace platform
