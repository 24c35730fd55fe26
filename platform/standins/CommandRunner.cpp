/*
 * Starts a program directly and polls for its end, killing it when the time limit passes or
 * another thread calls Abandon. Polling lets one loop watch the child, the clock and the flag.
 */
#include "platform/standins/CommandRunner.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

extern char** environ;

namespace platform {

int SpawnCommandRunner::Run(const std::vector<std::string>& arguments) {
    if (arguments.empty() || mAbandoned) {
        return -1;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        // The pointers borrow from `arguments`, which outlives the call; the spawn does not modify
        // the strings.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(mTimeLimitSeconds);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            // A program ended by a signal has no exit status and gives -1.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0 && errno != EINTR) {
            return -1;
        }
        if (mAbandoned || std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            // Reaped, so no zombie is left behind.
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return -1;
        }
        // Short enough that Abandon is noticed within about 5 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace platform
