#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/Attribution.h"
#include "server/CrashGroups.h"
#include "server/DeviceProfiles.h"
#include "server/DeviceSets.h"
#include "server/Records.h"
#include "server/RollupCounter.h"
#include "server/SessionSpans.h"
#include "server/SqlDatabase.h"

namespace Server {

// What one write adds to the roll-ups, inside the same transaction as the raw
// records, so that the figures and the records never disagree. Prepare with
// every device the records name, hand over the records in order, then Flush.
class Rollups {
public:
    explicit Rollups(SqlSession& session) : mSession(session) {}

    void Prepare(const std::vector<std::string>& devices);

    void DeviceReport(const DeviceRecord& record);
    void NameChange(const NameRecord& record);
    void AdEvent(const AdEventRecord& record);
    void AdQuery(const AdQueryRecord& record, bool allowed);
    void Game(const GameRecord& record);
    void Event(const AnalyticsRecord& record);
    void Crash(const CrashRecord& record);

    void Flush();

    // Parameter values are counted by their first this many bytes.
    static constexpr std::size_t VALUE_LIMIT = 100;

private:
    Attribution Seen(const std::string& device, const std::string& lineVersion, std::int64_t ms,
                     std::optional<bool> test = std::nullopt);
    void CountReturningDevices(const std::vector<DeviceSets::Row>& added);

    SqlSession& mSession;
    DeviceProfiles mProfiles;
    RollupCounter mCounter;
    DeviceSets mSets;
    SessionSpans mSessions;
    CrashGroups mCrashGroups;
};

}  // namespace Server
