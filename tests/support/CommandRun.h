#pragma once

#include <string>

namespace TestSupport {

// What a command printed (stdout and stderr together), how it ended and how long it took.
struct CommandRun {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string output;
    double seconds = 0.0;
};

// Runs a shell command, without a user session bus (so nothing it starts
// makes session timers); one that hangs is ended after `timeoutSeconds` (status 124).
CommandRun RunCommand(const std::string& command, int timeoutSeconds = 120);

}  // namespace TestSupport
