/*
 * Stands in for commands that hang: a generated script appends its process id to a file, and the
 * waiting and the check for leftovers both read that file back.
 */
#include "tests/support/HangingCommand.h"

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

namespace TestSupport {

HangingCommand::HangingCommand() : mScript(mFolder / "hang") {
    // exec keeps the shell's process id, so the id noted is that of the sleep itself and no second
    // process needs ending.
    std::ofstream(mScript) << "#!/bin/sh\necho $$ >> '" << (mFolder / "pids") << "'\nexec sleep 600\n";
    chmod(mScript.c_str(), 0755);
}

std::vector<pid_t> HangingCommand::Started() const {
    std::vector<pid_t> pids;
    std::ifstream file(mFolder / "pids");
    for (long pid = 0; file >> pid;) {
        pids.push_back(static_cast<pid_t>(pid));
    }
    return pids;
}

bool HangingCommand::WaitForStarts(std::size_t count) const {
    // 500 tries 10 ms apart make about 5 seconds.
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (Started().size() >= count) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool HangingCommand::NoneLeft() const {
    // Signal 0 only probes. With no start noted yet this holds trivially, so wait for the starts
    // first.
    for (const pid_t pid : Started()) {
        // An unreaped child still answers: only a reaped one is gone.
        if (kill(pid, 0) == 0 || errno != ESRCH) {
            return false;
        }
    }
    return true;
}

int HangingCommandRunner::Run(const std::vector<std::string>&) {
    const int status = mSpawn.Run({mCommand.Path()});
    ++mEnded;
    return status;
}

}  // namespace TestSupport
