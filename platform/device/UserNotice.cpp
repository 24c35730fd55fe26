/*
 * Sends a warning to one place: the early return after logging keeps it off standard error.
 */
#include "platform/device/UserNotice.h"

#include <cstdio>

namespace platform {

void UserNotice::Warn(const Game::LogTitle& title, const std::string& text) {
    if (Game::MyLogger::Print()) {
        Game::MyLogger::LogWarning(title, text);
        return;
    }
    std::fprintf(stderr, "pellmara: warning: %s\n", text.c_str());
}

}  // namespace platform
