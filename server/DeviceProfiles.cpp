/*
 * Keeps device profiles in memory while a batch is worked through and writes the altered ones
 * back. Load comes first, then Sighted gives the profile that NamedVersion and SetTest update, and
 * Save stores whatever is marked changed. Without the Load, a stored device would look new to
 * Sighted and get another number and first time.
 */
#include "server/DeviceProfiles.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "server/RowBatches.h"
#include "server/SqlText.h"

namespace Server {

// Devices already in the map are skipped, so a second Load can't overwrite changes that aren't
// saved yet.
void DeviceProfiles::Load(SqlSession& session, const std::vector<std::string>& devices) {
    std::vector<SqlValue> wanted;
    for (const auto& device : devices) {
        if (!device.empty() && mProfiles.find(device) == mProfiles.end()) {
            wanted.emplace_back(device);
        }
    }
    // Splits the ids so that no statement has more than ROWS_PER_STATEMENT placeholders; the last
    // part takes what is left.
    for (std::size_t start = 0; start < wanted.size(); start += ROWS_PER_STATEMENT) {
        const std::vector<SqlValue> part(wanted.begin() + static_cast<std::ptrdiff_t>(start),
                                         wanted.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                              wanted.size(), start + ROWS_PER_STATEMENT)));
        auto list = Placeholders(part.size(), 1);
        const auto rows = session.Run(
            "SELECT device_id, first_ms, first_version, first_test, game_version, version_ms, test, "
            "device_no "
            "FROM device_profiles WHERE device_id IN (" +
                list + ")",
            part);
        for (const auto& row : rows) {
            auto& profile = mProfiles[row[0]];
            profile.firstMs = std::strtoll(row[1].c_str(), nullptr, 10);
            profile.firstVersion = row[2];
            profile.firstTest = row[3] == "1";
            profile.version = row[4];
            profile.versionMs = std::strtoll(row[5].c_str(), nullptr, 10);
            profile.test = row[6] == "1";
            profile.number = std::strtoll(row[7].c_str(), nullptr, 10);
        }
    }
}

// The reference stays valid while further devices are added, because a std::map doesn't move its
// elements.
DeviceProfile& DeviceProfiles::Sighted(const std::string& device, std::int64_t ms) {
    const auto [at, made] = mProfiles.try_emplace(device);
    if (made) {
        thread_local std::mt19937_64 random(std::random_device{}());
        // Dropping one bit keeps the random number within the non-negative range of int64.
        at->second.number = static_cast<std::int64_t>(random() >> 1);
        at->second.firstMs = ms;
        at->second.isNew = true;
        at->second.changed = true;
    } else if (at->second.isNew && ms < at->second.firstMs) {
        at->second.firstMs = ms;  // a batch need not be in time order
    }
    return at->second;
}

const DeviceProfile* DeviceProfiles::Find(const std::string& device) const {
    const auto found = mProfiles.find(device);
    return found == mProfiles.end() ? nullptr : &found->second;
}

// After a version named at 2000, a line at 1000 changes nothing, while another at 2000 replaces
// it.
bool DeviceProfiles::NamedVersion(DeviceProfile& profile, const std::string& version, std::int64_t ms) {
    bool firstKnown = false;
    if (profile.firstVersion.empty()) {
        profile.firstVersion = version;
        firstKnown = true;
        profile.changed = true;
    }
    if (profile.version.empty() || ms >= profile.versionMs) {
        profile.changed = profile.changed || profile.version != version || profile.versionMs != ms;
        profile.version = version;
        profile.versionMs = ms;
    }
    return firstKnown;
}

// firstTest follows the flag until the new profile is saved, then stays.
void DeviceProfiles::SetTest(DeviceProfile& profile, bool test) {
    if (profile.isNew) {
        profile.firstTest = test;
    }
    profile.changed = profile.changed || profile.test != test;
    profile.test = test;
}

// For a device already stored, the conflict clause leaves its number, first time and first test
// flag as they are.
void DeviceProfiles::Save(SqlSession& session) {
    RowBatches batches(session, [](std::size_t rows) {
        return "INSERT INTO device_profiles (device_id, device_no, first_ms, first_version, first_test, "
               "game_version, version_ms, test) VALUES " +
               Placeholders(rows, 8) +
               " ON CONFLICT (device_id) DO UPDATE SET first_version = excluded.first_version, "
               "game_version = excluded.game_version, version_ms = excluded.version_ms, "
               "test = excluded.test";
    });
    for (auto& [device, profile] : mProfiles) {
        if (!profile.changed) {
            continue;
        }
        // The values must follow the column order of the INSERT above.
        batches.Add({device, profile.number, profile.firstMs, profile.firstVersion,
                     std::int64_t{profile.firstTest ? 1 : 0}, profile.version, profile.versionMs,
                     std::int64_t{profile.test ? 1 : 0}});
        profile.changed = false;
        profile.isNew = false;
    }
    // Sends the rows still waiting in the last, partly filled batch.
    batches.Finish();
}

}  // namespace Server
