#pragma once

#include <cstdint>
#include <string>

namespace Server {

// Whom a record is counted for: its device (empty when unknown), the game
// version that device ran (empty when unknown) and whether it is a test device
// (a development build, install mode "DeveloperBuild"). Devices are counted
// by a number of their own: distinct counts of numbers are faster than of texts.
struct Attribution {
    std::string device;
    std::int64_t deviceNumber = 0;  // the device's number in the device sets
    std::string version;
    bool test = false;
};

}  // namespace Server
