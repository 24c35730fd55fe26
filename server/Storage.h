#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "server/Metrics.h"
#include "server/Records.h"
#include "server/SqlDatabase.h"

namespace Server {

// Where the backend keeps what it receives. Every Add returns only after the
// record is committed, so a reply sent after it acknowledges a durable write.
// Implementations are safe to call from many request threads at once.
class Storage {
public:
    virtual ~Storage() = default;

    virtual void AddDevice(const DeviceRecord& record) = 0;
    virtual void AddNameChange(const NameRecord& record) = 0;
    virtual void AddAdEvent(const AdEventRecord& record) = 0;
    virtual void AddGame(const GameRecord& record) = 0;
    // Stores the lines not stored before (a line's id makes it one) and
    // returns how many those were.
    virtual std::size_t AddCollected(const std::vector<AnalyticsRecord>& events,
                                     const std::vector<CrashRecord>& crashes) = 0;

    // Stores the query and decides it in the same transaction: allowed when
    // placementOn, and for a full-screen placement only when this device was
    // last allowed one at least minGapMs ago (the grant is then recorded).
    virtual bool AnswerAdQuery(const AdQueryRecord& record, bool placementOn, bool fullScreen,
                               std::int64_t minGapMs) = 0;

    virtual std::map<std::string, std::string> Settings() = 0;
    virtual void SaveSettings(const std::map<std::string, std::string>& values) = 0;

    virtual Stats ReadStats(std::size_t latestCrashes) = 0;
    virtual Metrics ReadMetrics(const MetricsRequest& request) = 0;

    // Deletes the oldest hour of raw collector lines (events and crash lines)
    // received before beforeMs; the roll-ups and crash samples stay. Returns
    // false when nothing was due.
    virtual bool PruneRawLines(std::int64_t beforeMs) = 0;

    // Moves up to `limit` of the sums the writes left aside into the roll-ups
    // proper (the figures are the same before and after); returns how many.
    virtual std::size_t FoldRollups(std::size_t limit) = 0;

    // For the operator: a cheap read that throws when the database does not
    // answer, and what the database has done so far.
    virtual void CheckDatabase() = 0;
    virtual DatabaseFigures Figures() = 0;
};

}  // namespace Server
