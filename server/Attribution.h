#pragma once

#include <string>

namespace Server {

// Whom a record is counted for: its device (empty when unknown), the game
// version that device ran (empty when unknown) and whether it is a test device
// (a development build, install mode "DeveloperBuild").
struct Attribution {
    std::string device;
    std::string version;
    bool test = false;
};

}  // namespace Server
