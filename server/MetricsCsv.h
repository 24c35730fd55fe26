#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Server {

// The tables /api/metrics.csv exports, each made from the matching part of the
// /api/metrics answer so that both always say the same.
const std::vector<std::string>& MetricsTableNames();

// One CSV cell (RFC 4180). Text a spreadsheet would run as a formula (starting
// with = + - @, a tab or a carriage return) is prefixed with ' and quoted.
std::string CsvCell(std::string_view text);

// The table from the metrics answer, header first; false when there is no such table.
bool MetricsCsv(const nlohmann::json& metrics, const std::string& table, std::string& out);

}  // namespace Server
