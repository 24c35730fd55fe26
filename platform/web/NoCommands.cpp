// A page starts no programs: the web build's SpawnCommandRunner runs nothing.
// (No game part asks for it there: the reminders' session timers are a
// desktop session's, and a page has none.)
#include "platform/standins/CommandRunner.h"

namespace platform {

int SpawnCommandRunner::Run(const std::vector<std::string>& arguments) {
    (void)arguments;
    (void)mTimeLimitSeconds;  // a bound for what never starts
    return -1;
}

}  // namespace platform
