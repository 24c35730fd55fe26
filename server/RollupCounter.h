#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string>

#include "server/SqlDatabase.h"

namespace Server {

// The sums one transaction adds to the roll-ups, gathered first and written by
// one multi-row insert into rollup_deltas: new rows of their own, so that
// concurrent writes never update the same row (under PostgreSQL's serializable
// transactions they would fail each other). Fold moves them into rollup_counts;
// readers take both (Sums).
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

    // Moves up to `limit` of the deltas into rollup_counts; returns how many.
    static std::size_t Fold(SqlSession& session, std::size_t limit);

    // "(SELECT columns FROM rollup_counts WHERE where UNION ALL … rollup_deltas …) AS sums":
    // every sum, folded or not, to select from.
    static std::string Sums(const std::string& columns, const std::string& where);

private:
    std::map<Key, std::int64_t> mSums;
};

}  // namespace Server
