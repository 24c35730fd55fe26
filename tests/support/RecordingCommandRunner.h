#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "platform/standins/CommandRunner.h"

namespace TestSupport {

// Runs nothing: keeps every command it is given, from whichever thread, and
// answers with the status set. What the game would have started is checked without
// a single session timer made on this machine.
class RecordingCommandRunner final : public platform::CommandRunner {
public:
    explicit RecordingCommandRunner(int status = 0) : mStatus(status) {}

    int Run(const std::vector<std::string>& arguments) override {
        std::lock_guard lock(mMutex);
        mCommands.push_back(arguments);
        mChanged.notify_all();
        return mStatus;
    }
    void SetStatus(int status) {
        std::lock_guard lock(mMutex);
        mStatus = status;
    }
    std::vector<std::vector<std::string>> Commands() const {
        std::lock_guard lock(mMutex);
        return mCommands;
    }
    // Waits (a few seconds at most) until `count` commands have come.
    bool WaitFor(std::size_t count) const {
        std::unique_lock lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(5), [&] { return mCommands.size() >= count; });
    }

private:
    int mStatus;
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::vector<std::vector<std::string>> mCommands;
};

}  // namespace TestSupport
