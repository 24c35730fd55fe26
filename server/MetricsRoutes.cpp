/*
 * Serves the metrics figures over HTTP as JSON or as one CSV table. Both handlers go through Read,
 * which checks permission, then parses the query, then asks the storage, and answers the response
 * itself when a step fails, so a handler just returns on false. The CSV is made from the same JSON
 * the other route sends, so the two agree. The handlers capture this, so the object must stay in
 * place while the server runs.
 */
#include "server/MetricsRoutes.h"

#include <httplib.h>

#include <algorithm>

#include "server/HttpReplies.h"
#include "server/MetricTime.h"
#include "server/MetricsCsv.h"
#include "server/MetricsJson.h"
#include "server/MetricsQuery.h"

namespace Server {

MetricsRoutes::MetricsRoutes(httplib::Server& http, Storage& storage, MayRead mayRead, Clock clock)
    : mStorage(storage), mMayRead(std::move(mayRead)), mClock(std::move(clock)) {
    http.Get("/api/metrics", [this](const httplib::Request& request, httplib::Response& response) {
        Metrics metrics;
        if (Read(request, response, metrics)) {
            JsonReply(response, 200, MetricsJson(metrics));
        }
    });
    http.Get("/api/metrics.csv", [this](const httplib::Request& request, httplib::Response& response) {
        const auto table = request.get_param_value("table");
        const auto& names = MetricsTableNames();
        // A missing table parameter reads as empty text and gets the same 400 as an unknown name.
        if (std::find(names.begin(), names.end(), table) == names.end()) {
            std::string known;
            for (const auto& name : names) {
                known += (known.empty() ? "" : ", ") + name;
            }
            RefuseReply(response, 400, "table is one of " + known);
            return;
        }
        Metrics metrics;
        if (!Read(request, response, metrics)) {
            return;
        }
        std::string csv;
        MetricsCsv(MetricsJson(metrics), table, csv);
        response.status = 200;
        response.set_header("Cache-Control", "no-store");
        // The table name has passed the check against the list, so it adds no free request text to
        // this header.
        response.set_header("Content-Disposition", "attachment; filename=\"pellmara-" + table + "-" +
                                                       DayText(metrics.request.firstDay) + "-" +
                                                       DayText(metrics.request.lastDay) + ".csv\"");
        response.set_content(csv, "text/csv; charset=utf-8");
    });
}

bool MetricsRoutes::Read(const httplib::Request& request, httplib::Response& response, Metrics& out) const {
    if (!mMayRead(request, response)) {
        // mMayRead has already set the status, so it is passed on unchanged.
        RefuseReply(response, response.status, "the figures need the admin token");
        return false;
    }
    Form query;
    for (const auto& [key, value] : request.params) {
        // The request's parameters may repeat a key, while the form holds one value for each;
        // emplace reports the second.
        if (!query.emplace(key, value).second) {
            RefuseReply(response, 400, "parameter \"" + key + "\" given twice");
            return false;
        }
    }
    MetricsRequest wanted;
    // An empty error text means the query was read.
    if (auto error = ReadMetricsQuery(query, mClock(), wanted); !error.empty()) {
        RefuseReply(response, 400, error);
        return false;
    }
    out = mStorage.ReadMetrics(wanted);
    return true;
}

}  // namespace Server
