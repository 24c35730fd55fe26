#pragma once

#include <cstdint>
#include <string>

#include "server/FormDecoder.h"
#include "server/Metrics.h"

namespace Server {

// The figures asked for in a request's query: `from` and `to` (YYYY-MM-DD, UTC
// days, both included, at most MAX_DAYS apart) or `range` (24h, 7d, 30d, 90d;
// 7d when neither is given); `version` (a version, or "unknown" for lines that
// named none), `test_devices` (1 counts the development builds too) and `event`
// (whose parameter values to count). `table` is left to the caller. Returns the
// error text, or empty text.
std::string ReadMetricsQuery(const Form& query, std::int64_t nowMs, MetricsRequest& out);

constexpr std::int64_t MAX_DAYS = 400;
constexpr const char* UNKNOWN_VERSION = "unknown";

}  // namespace Server
