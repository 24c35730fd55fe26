#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "server/Attribution.h"
#include "server/RollupCounter.h"
#include "server/SqlDatabase.h"

namespace Server {

// Each launch's first and last line (sessions) and what they add to the sums:
// a session counts once, at the hour it started, with its length so far. When
// later lines make it longer (or earlier lines start it sooner) its old share is
// taken out of the sums and the new one put in.
class SessionSpans {
public:
    void Add(const std::string& session, const Attribution& who, std::int64_t ms);
    void Flush(SqlSession& session, RollupCounter& counter);

    // The length classes sessions are counted in, shortest first.
    static const char* LengthClass(std::int64_t ms);

private:
    struct Span {
        Attribution who;
        std::int64_t firstMs = 0;
        std::int64_t lastMs = 0;
    };
    static void Count(const Span& span, RollupCounter& counter, std::int64_t sign);

    std::map<std::string, Span> mSpans;
};

}  // namespace Server
