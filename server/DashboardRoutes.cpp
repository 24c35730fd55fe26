/*
 * Answers a dashboard request by turning its query into a filled DashboardInput and rendering
 * that, and serves the chart script from its own route. Page splits the parameters into the view
 * and the filters, has the filters read against the clock, then fetches the metrics for every view
 * and the stats or policy just for the view that shows them. A refused query still gives a full
 * page, with default filters and status 400.
 */
#include "server/DashboardRoutes.h"

#include <httplib.h>

#include "server/AdPolicy.h"
#include "server/DashboardPage.h"
#include "server/MetricsJson.h"
#include "server/MetricsQuery.h"

namespace Server {

namespace {
constexpr std::size_t LATEST_CRASHES = 0;
}

DashboardRoutes::DashboardRoutes(httplib::Server& http, Storage& storage, Clock clock, bool webGame,
                                 ChartLibrary charts)
    : mStorage(storage), mClock(std::move(clock)), mWebGame(webGame), mCharts(std::move(charts)) {
    // The handler captures this, so the object must outlive the server's use of the route.
    http.Get(ChartLibrary::PATH, [this](const httplib::Request&, httplib::Response& response) {
        if (!mCharts.Available()) {
            response.status = 404;
            response.set_content("the chart library is not installed (Debian's libjs-chart.js)",
                                 "text/plain");
            return;
        }
        response.set_header("Cache-Control", "public, max-age=86400");
        response.set_content(mCharts.Text(), "text/javascript; charset=utf-8");
    });
}

std::pair<int, std::string> DashboardRoutes::Page(const httplib::Request& request, bool mayEdit) const {
    DashboardInput input;
    input.mayEdit = mayEdit;
    input.webGame = mWebGame;
    input.charts = mCharts.Available();
    Form query;
    std::string error;
    for (const auto& [name, value] : request.params) {
        if (name == "view") {
            if (!ReadDashboardView(value, input.view)) {
                error = "there is no view \"" + value + "\"";
            }
            continue;
        }
        if (value.empty()) {
            continue;  // a filter left blank in the form
        }
        // emplace keeps the first value and reports the second. Blank values were skipped above,
        // so "version=&version=2" passes while "version=1&version=2" is refused.
        if (!query.emplace(name, value).second) {
            error = "parameter \"" + name + "\" given twice";
        }
        input.filters.emplace_back(name, value);
    }
    MetricsRequest wanted;
    if (error.empty()) {
        error = ReadMetricsQuery(query, mClock(), wanted);
    }
    if (!error.empty()) {
        // The page still shows, with the filters back at their defaults.
        input.error = "These filters were not understood: " + error;
        // Cleared so that the page's links don't carry the refused filters along.
        input.filters.clear();
        ReadMetricsQuery({}, mClock(), wanted);
    }
    input.metrics = mStorage.ReadMetrics(wanted);
    input.figures = MetricsJson(input.metrics);
    if (input.view == DashboardView::Overview) {
        input.stats = mStorage.ReadStats(LATEST_CRASHES);
    }
    if (input.view == DashboardView::Settings) {
        input.policy = AdPolicy::FromSettings(mStorage.Settings());
    }
    return {error.empty() ? 200 : 400, DashboardPage(input)};
}

}  // namespace Server
