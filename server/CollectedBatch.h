#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/Records.h"

namespace Server {

// One upload to the collector: JSON lines, each an analytics event
// {"time","name","params":[[name, text or integer], …]} or a crash line
// {"time","kind":"log"|"exception","text"}, either with the optional "id" (its
// random 128-bit id), "device", "version", "session" and "test" (true from a
// development build). A batch is taken whole or not at all.
struct CollectedBatch {
    std::vector<AnalyticsRecord> events;
    std::vector<CrashRecord> crashes;
};

// Returns the error text naming the first bad line, or empty text.
std::string ReadCollectedBatch(std::string_view body, std::int64_t receivedMs, CollectedBatch& out);

}  // namespace Server
