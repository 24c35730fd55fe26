#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/SqlDatabase.h"

namespace Server {

// What the figures know of each device (device_profiles): when and on which
// version it was first seen, the version it ran last and whether it is a test
// device now. The messages carry no version, so they count for the version
// the device's collector lines named last.
struct DeviceProfile {
    std::int64_t number = 0;  // random, made with the profile
    std::int64_t firstMs = 0;
    std::string firstVersion;
    bool firstTest = false;
    std::string version;
    std::int64_t versionMs = 0;  // the time of the line that named it
    bool test = false;
    bool isNew = false;  // first seen in this transaction
    bool changed = false;
};

class DeviceProfiles {
public:
    // Reads the stored profiles of these devices.
    void Load(SqlSession& session, const std::vector<std::string>& devices);

    // The device's profile, made when it is seen for the first time (at ms, on
    // version, test device or not; unknown parts fill in as they arrive).
    DeviceProfile& Sighted(const std::string& device, std::int64_t ms);
    // A line at ms named this version: the latest named is the device's version.
    // Returns true when this was the first version known of a device.
    bool NamedVersion(DeviceProfile& profile, const std::string& version, std::int64_t ms);
    void SetTest(DeviceProfile& profile, bool test);

    void Save(SqlSession& session);

    const std::map<std::string, DeviceProfile>& All() const { return mProfiles; }
    const DeviceProfile* Find(const std::string& device) const;

private:
    std::map<std::string, DeviceProfile> mProfiles;
};

}  // namespace Server
