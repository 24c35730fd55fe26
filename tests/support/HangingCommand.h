#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/standins/CommandRunner.h"
#include "tests/support/TestFiles.h"

namespace TestSupport {

// A program that does not end by itself: a script that notes its process id
// and sleeps for ten minutes.
class HangingCommand {
public:
    HangingCommand();

    const std::string& Path() const { return mScript; }
    // The process ids of the runs started so far.
    std::vector<pid_t> Started() const;
    // Waits (a few seconds at most) until `count` runs have started.
    bool WaitForStarts(std::size_t count) const;
    // Whether no run is left as a process, running or unreaped.
    bool NoneLeft() const;

private:
    TempFolder mFolder;
    std::string mScript;
};

// The game's own runner, bounds included, but every command it is given runs
// the hanging script instead: a reminder command that hangs, and no session
// timer made on this machine.
class HangingCommandRunner final : public platform::CommandRunner {
public:
    explicit HangingCommandRunner(const HangingCommand& command) : mCommand(command) {}

    int Run(const std::vector<std::string>& arguments) override;
    void Abandon() override { mSpawn.Abandon(); }
    // How many runs have ended (by their time limit, or abandoned).
    int Ended() const { return mEnded; }

private:
    const HangingCommand& mCommand;
    platform::SpawnCommandRunner mSpawn;
    std::atomic<int> mEnded{0};
};

}  // namespace TestSupport
