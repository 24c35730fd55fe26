/*
 * Declares the storage that turns each call into work for one SqlDatabase. The engine is chosen by
 * whoever builds it, and locking, retries and connections are left to that database, as the class
 * holds no other state.
 */
#pragma once

#include <memory>

#include "server/SqlDatabase.h"
#include "server/Storage.h"

namespace Server {

// The storage over any SQL database: the same statements for SQLite and PostgreSQL.
class SqlStorage : public Storage {
public:
    // Applies the schema migrations before it serves anything.
    explicit SqlStorage(std::unique_ptr<SqlDatabase> database);

    void AddDevice(const DeviceRecord& record) override;
    void AddNameChange(const NameRecord& record) override;
    void AddAdEvent(const AdEventRecord& record) override;
    void AddGame(const GameRecord& record) override;
    // Returns how many lines were new; those already stored are left out.
    std::size_t AddCollected(const std::vector<AnalyticsRecord>& events,
                             const std::vector<CrashRecord>& crashes) override;
    // Not a plain read: it records the query and, for a full-screen ad, the grant.
    bool AnswerAdQuery(const AdQueryRecord& record, bool placementOn, bool fullScreen,
                       std::int64_t minGapMs) override;
    std::map<std::string, std::string> Settings() override;
    void SaveSettings(const std::map<std::string, std::string>& values) override;
    Stats ReadStats(std::size_t latestCrashes) override;
    Metrics ReadMetrics(const MetricsRequest& request) override;
    bool PruneRawLines(std::int64_t beforeMs) override;
    std::size_t FoldRollups(std::size_t limit) override;
    void CheckDatabase() override;
    DatabaseFigures Figures() override;

private:
    // Owned by this object alone and closed with it.
    std::unique_ptr<SqlDatabase> mDatabase;
};

}  // namespace Server
