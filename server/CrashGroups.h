#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "server/SqlDatabase.h"

namespace Server {

// The crash groups (crash_groups): per fingerprint the first line that made it
// and its time, kept when the raw lines are pruned.
class CrashGroups {
public:
    void Add(const std::string& fingerprint, const std::string& kind, const std::string& text,
             const std::string& deviceTime, std::int64_t ms);
    void Flush(SqlSession& session);

private:
    struct Group {
        std::string kind;
        std::string sample;
        std::string sampleTime;
        std::int64_t firstMs = 0;
        std::int64_t lastMs = 0;
    };
    std::map<std::string, Group> mGroups;
};

}  // namespace Server
