#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ServerTest {

// A running pellmara-backend (or another program) with its standard output
// read through a pipe; killed and reaped at the end unless waited for.
class BackendProcess {
public:
    // Starts `program` with the arguments; standard error goes to `errorFile`
    // when one is given, else to the test's own.
    BackendProcess(const std::string& program, std::vector<std::string> arguments,
                   const std::string& errorFile = "");
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    bool Started() const { return mPid > 0; }
    pid_t Pid() const { return mPid; }
    // The next line of standard output, without its line break; empty at the end.
    std::string NextLine() const;
    // The port of an address line "http://HOST:PORT", or -1.
    static int PortOf(const std::string& address);
    // The exit status, or 128 + the signal.
    int Wait();
    void Signal(int signal) const;

private:
    pid_t mPid = -1;
    FILE* mOut = nullptr;
};

}  // namespace ServerTest
