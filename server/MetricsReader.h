#pragma once

#include <string>
#include <vector>

#include "server/Metrics.h"
#include "server/SqlDatabase.h"

namespace Server {

// Reads the figures from the roll-ups alone, never from the raw records: the
// rows read grow with the days (or hours) shown, not with the events stored.
// Distinct devices over the whole range are counted from the per-day device
// sets, everything per day, week or month from sums kept as data arrived.
class MetricsReader {
public:
    MetricsReader(SqlSession& session, const MetricsRequest& request);
    Metrics Read();

    // The days from first to last as the whole months in them, then the whole
    // weeks (from Monday) in what is left, then the single days left over.
    struct DayCover {
        std::vector<std::int64_t> months;
        std::vector<std::int64_t> weeks;
        std::vector<std::int64_t> days;
    };
    static DayCover CoverDays(std::int64_t first, std::int64_t last);

private:
    struct Sum {
        std::int64_t bucket = 0;
        std::string version;
        std::string key1;
        std::string key2;
        std::int64_t amount = 0;
    };

    std::vector<Sum> Sums(const char* metric, const char* span, std::int64_t first, std::int64_t last);
    std::vector<BucketValue> DistinctPerBucket(const char* span, std::int64_t first, std::int64_t last);
    std::int64_t DistinctOverRange(const char* metric, const std::string& key, const std::string& version);

    void ReadSeries(Metrics& out);
    void ReadDevices(Metrics& out);
    void ReadRetention(Metrics& out);
    void ReadCrashGroups(Metrics& out, const std::vector<Sum>& crashes);
    void ReadEventParams(Metrics& out);

    SqlSession& mSession;
    MetricsRequest mRequest;
    const char* mSpan;  // hours or days
    std::int64_t mFirst;
    std::int64_t mLast;
    std::int64_t mToday;
};

}  // namespace Server
