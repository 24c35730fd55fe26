#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "server/AdPolicy.h"
#include "server/Metrics.h"
#include "server/Records.h"

namespace Server {

// The makers' dashboard: one page per view, each with the same filters (time
// range, version, test devices) above it. The figures are in its tables; the
// charts are drawn from the same figures, embedded as JSON, by the chart
// library the backend serves. Everything a device sent is escaped.
enum class DashboardView { Overview, Retention, Versions, Ads, Crashes, Events, Settings };

struct DashboardInput {
    DashboardView view = DashboardView::Overview;
    Metrics metrics;
    nlohmann::json figures;  // the metrics as /api/metrics answers them
    Stats stats;             // the devices' platforms, languages and screens, over all time
    AdPolicy policy;
    bool mayEdit = false;
    bool webGame = false;
    bool charts = false;  // the chart library is there
    // The filters as given, for the links between views and to the CSV tables.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string error;  // filters that were refused
};

// "overview", "retention", …; false for an unknown name.
bool ReadDashboardView(const std::string& name, DashboardView& out);

std::string DashboardPage(const DashboardInput& input);

// The sign-in form that sets the admin cookie.
std::string SignInPage(const std::string& message);

// A short page telling why a form was refused, with the way back.
std::string RefusedPage(const std::string& message);

}  // namespace Server
