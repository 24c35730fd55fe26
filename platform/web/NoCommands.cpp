// A page starts no programs: the web build's SpawnCommandRunner runs nothing
// (the reminders' session timers are the desktop's, and a page never asks).
#include "platform/services/CommandRunner.h"

namespace platform {

int SpawnCommandRunner::Run(const std::vector<std::string>& arguments) {
    (void)arguments;
    return -1;
}

}  // namespace platform
