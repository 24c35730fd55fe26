#pragma once

#include <string>

#include "common/core/MyLogger.h"

namespace platform {

// What the player must hear about even on a device, where nothing is logged:
// a setting that will not be kept, a file set aside. The text goes to the log
// when the log prints (the development host), and otherwise to standard error
// as "pellmara: warning: …", so it is said exactly once either way.
class UserNotice {
public:
    static void Warn(const Game::LogTitle& title, const std::string& text);
};

}  // namespace platform
