#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string>

#include "server/SqlDatabase.h"

namespace Server {

// The sums one transaction adds to rollup_counts, gathered first so that each
// row is written once, by one multi-row upsert.
class RollupCounter {
public:
    struct Key {
        std::string metric;
        std::string span;
        std::int64_t bucket = 0;
        std::string version;
        int test = 0;
        std::string key1;
        std::string key2;
        std::string key3;
        auto operator<=>(const Key&) const = default;
    };

    // Adds n to the hour and to the day of ms.
    void Add(const std::string& metric, std::int64_t ms, const std::string& version, bool test,
             const std::string& key1 = {}, const std::string& key2 = {}, const std::string& key3 = {},
             std::int64_t n = 1);
    void AddTo(const Key& key, std::int64_t n);
    void Flush(SqlSession& session);

private:
    std::map<Key, std::int64_t> mSums;
};

}  // namespace Server
