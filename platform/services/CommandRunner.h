#pragma once

#include <string>
#include <vector>

namespace platform {

// Runs a program with an argument list (never through a shell, so no text
// is ever interpreted) and waits for it, at most `TIME_LIMIT_SECONDS`.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // The exit status; -1 when it could not start or did not end in time.
    virtual int Run(const std::vector<std::string>& arguments) = 0;
};

class SpawnCommandRunner final : public CommandRunner {
public:
    static constexpr double TIME_LIMIT_SECONDS = 5.0;
    int Run(const std::vector<std::string>& arguments) override;
};

}  // namespace platform
