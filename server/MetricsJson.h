#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "server/Metrics.h"

namespace Server {

// The figures as /api/metrics answers them (docs/BACKEND-METRICS.md): counts
// as numbers, shares as fractions from 0 to 1, and null where a share has
// nothing to be taken of (no games, no shows, a day that has not come yet).
nlohmann::json MetricsJson(const Metrics& metrics);

// The version's name in the answers: "unknown" for lines that named none.
std::string VersionName(const std::string& version);

}  // namespace Server
