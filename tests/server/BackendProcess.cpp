/*
 * Spawns a program with its standard output on a pipe, reads that output line by line, and signals
 * and reaps the child. The constructor leaves the process id in mPid and the read end in mOut.
 * Wait sets mPid back to -1, after which Signal and the destructor leave that id alone, as the
 * system may give it to another process.
 */
#include "tests/server/BackendProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ServerTest {

BackendProcess::BackendProcess(const std::string& program, std::vector<std::string> arguments,
                               const std::string& errorFile) {
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (!errorFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    }
    if (posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        mPid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end open, NextLine would never see the end of the
    // output.
    close(fds[1]);
    mOut = fdopen(fds[0], "r");
}

BackendProcess::~BackendProcess() {
    if (mPid > 0) {
        kill(mPid, SIGKILL);
        Wait();
    }
    if (mOut != nullptr) {
        fclose(mOut);
    }
}

std::string BackendProcess::NextLine() const {
    char line[4096] = {};
    if (mOut == nullptr || std::fgets(line, sizeof line, mOut) == nullptr) {
        return {};
    }
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

int BackendProcess::PortOf(const std::string& address) {
    // The last colon, since "http:" has one too.
    const auto colon = address.rfind(':');
    if (address.rfind("http://", 0) != 0 || colon == std::string::npos || colon + 1 >= address.size()) {
        return -1;
    }
    return std::atoi(address.c_str() + colon + 1);
}

int BackendProcess::Wait() {
    int status = 0;
    waitpid(mPid, &status, 0);
    mPid = -1;
    // A child ended by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void BackendProcess::Signal(int signal) const {
    if (mPid > 0) {
        kill(mPid, signal);
    }
}

}  // namespace ServerTest
