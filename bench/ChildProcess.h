#pragma once

// Starting and stopping the programs the start-up and memory benchmarks
// measure, and the median they report.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// Starts `argv` with its output and errors sent to /dev/null, with `env` as
// its environment (this process's when empty). `closeInChild`: a descriptor of
// ours it must not inherit (-1 for none). None when it could not be started.
inline std::optional<pid_t> SpawnQuietly(std::vector<std::string> argv, std::vector<std::string> env = {},
                                         int closeInChild = -1) {
    std::vector<char*> argp;
    for (std::string& arg : argv) {
        argp.push_back(arg.data());
    }
    argp.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (closeInChild >= 0) {
        posix_spawn_file_actions_addclose(&actions, closeInChild);
    }
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, argp[0], &actions, nullptr, argp.data(), env.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? std::optional<pid_t>(child) : std::nullopt;
}

// Ends the child and waits for it.
inline void Stop(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

template <class T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace bench
