#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace platform {

// Runs a program with an argument list (never through a shell, so no text
// is ever interpreted) and waits for it, within the runner's bound. It blocks
// the calling thread: the game runs it on a thread of its own
// (BackgroundCommands). A platform without processes has no runner at all.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // The exit status; -1 when it could not start or did not end in time.
    virtual int Run(const std::vector<std::string>& arguments) = 0;
    // From any thread: the Run in progress ends now (its program is killed)
    // and no later one starts. The game is quitting.
    virtual void Abandon() {}
};

class SpawnCommandRunner final : public CommandRunner {
public:
    static constexpr double TIME_LIMIT_SECONDS = 5.0;

    explicit SpawnCommandRunner(double timeLimitSeconds = TIME_LIMIT_SECONDS)
        : mTimeLimitSeconds(timeLimitSeconds) {}
    // A program past its time, or abandoned, is killed; every one is reaped.
    int Run(const std::vector<std::string>& arguments) override;
    void Abandon() override { mAbandoned = true; }

private:
    const double mTimeLimitSeconds;
    std::atomic<bool> mAbandoned{false};
};

}  // namespace platform
