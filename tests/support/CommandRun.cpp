/*
 * Runs a command through the shell's pipe, gathers what it prints until end of file, then reaps it
 * and unpacks its status.
 */
#include "tests/support/CommandRun.h"

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>

namespace TestSupport {

CommandRun RunCommand(const std::string& command, int timeoutSeconds) {
    CommandRun run;
    const auto start = std::chrono::steady_clock::now();
    // Without a user session bus: what the command starts leaves no reminder
    // timers on a developer's desktop.
    FILE* pipe = popen(("unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR; timeout " +
                        std::to_string(timeoutSeconds) + " " + command + " 2>&1")
                           .c_str(),
                       "r");
    if (pipe == nullptr) {
        // A pipe that cannot be opened leaves the defaults: status -1, no output, zero seconds.
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), got);
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: on Linux exit 3 arrives as 768 and is unpacked
    // to 3.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

}  // namespace TestSupport
