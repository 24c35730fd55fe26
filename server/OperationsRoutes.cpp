/*
 * Answers the health check and the metrics page for monitoring tools. The health check asks the
 * storage to reach its database and turns an exception into a 503. The metrics page passes the
 * admin gate first, then Figures gathers counts from the HTTP front, the storage and the request
 * log into one text. The class holds references to all of these and its handlers capture this, so
 * they must outlive the server's use of the handlers.
 */
#include "server/OperationsRoutes.h"

#include <httplib.h>

#include <cstdio>
#include <iostream>

#include "server/AdminGate.h"
#include "server/Answers.h"
#include "server/BackendOptions.h"
#include "server/HttpFront.h"
#include "server/RequestLog.h"
#include "server/Storage.h"

namespace Server {

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// One figure with its help and type lines.
std::string Figure(const std::string& name, const char* type, const char* help, const std::string& labels,
                   double value) {
    // Name x, type gauge, help H and value 3 give the lines "# HELP x H", "# TYPE x gauge" and "x
    // 3"; labels, when given, go in braces after the name. The help and type lines come with each
    // call, and the format wants them once for a name, so call this once per name.
    return "# HELP " + name + " " + help + "\n# TYPE " + name + " " + type + "\n" + name +
           (labels.empty() ? "" : "{" + labels + "}") + " " + Number(value) + "\n";
}

}  // namespace

OperationsRoutes::OperationsRoutes(Storage& storage, AdminGate& gate, const RequestLog& log,
                                   const HttpFront& front)
    : mStorage(storage), mGate(gate), mLog(log), mFront(front) {}

void OperationsRoutes::AddTo(httplib::Server& http) {
    http.Get("/healthz", [this](const httplib::Request&, httplib::Response& response) {
        try {
            mStorage.CheckDatabase();
            Json(response, 200, {{"status", "ok"}});
        } catch (const std::exception& e) {
            // The cause goes to the error log, while the caller gets a fixed text without details,
            // since this route is open to all.
            std::cerr << "pellmara-backend: the health check found the database not answering: " << e.what()
                      << "\n";
            Json(response, 503, {{"status", "the database does not answer"}});
        }
    });
    http.Get("/metrics", [this](const httplib::Request& request, httplib::Response& response) {
        if (!mGate.Allowed(request, response, true)) {
            // The gate has set the status by now, and the refusal keeps it.
            Refuse(response, response.status, "the figures need the admin token");
            return;
        }
        response.set_header("Cache-Control", "no-store");
        // The version here is that of Prometheus' text format, not the backend's.
        response.set_content(Figures(), "text/plain; version=0.0.4; charset=utf-8");
    });
}

std::string OperationsRoutes::Figures() const {
    // Both sets of figures are taken once, so the lines below come from one copy each.
    const auto front = mFront.Figures();
    const auto db = mStorage.Figures();
    // The quotes belong to the label's syntax, as in engine="postgresql"; Figure adds just the
    // braces.
    const auto engine = "engine=\"" + db.engine + "\"";
    // The value is a constant 1; the information is in the version label.
    std::string text = Figure("pellmara_backend_info", "gauge", "The backend's version.",
                              std::string("version=\"") + BACKEND_VERSION + "\"", 1);
    // Joined as it is, so it must already be in the same format and end with a line break.
    text += mLog.Figures();
    text += Figure("pellmara_http_open_connections", "gauge", "Connections open now.", "",
                   static_cast<double>(front.openConnections));
    text += Figure("pellmara_http_accepted_connections_total", "counter", "Connections accepted.", "",
                   static_cast<double>(front.acceptedConnections));
    text += Figure("pellmara_http_refused_connections_total", "counter",
                   "Connections refused for their address holding too many.", "",
                   static_cast<double>(front.refusedForAddress));
    text += Figure("pellmara_http_timeouts_total", "counter",
                   "Requests not delivered, or answers not taken, in time.", "",
                   static_cast<double>(front.timedOut));
    text += Figure("pellmara_http_requests_in_progress", "gauge", "Requests with the request threads now.",
                   "", static_cast<double>(front.busyRequests));
    text += Figure("pellmara_database_transactions_total", "counter", "Transactions committed.", engine,
                   static_cast<double>(db.transactions));
    text += Figure("pellmara_database_failed_transactions_total", "counter", "Transactions that failed.",
                   engine, static_cast<double>(db.failedTransactions));
    text += Figure("pellmara_database_conflict_retries_total", "counter",
                   "Transactions run again after a serialization failure or a deadlock.", engine,
                   static_cast<double>(db.conflictRetries));
    text += Figure("pellmara_database_reconnects_total", "counter",
                   "Connections the database dropped, replaced.", engine, static_cast<double>(db.reconnects));
    text += Figure("pellmara_database_open_connections", "gauge", "Database connections open.", engine,
                   static_cast<double>(db.connectionsOpen));
    text += Figure("pellmara_database_busy_connections", "gauge", "Database connections in a transaction.",
                   engine, static_cast<double>(db.connectionsBusy));
    // Already a double in seconds, so it needs no cast.
    text += Figure("pellmara_database_transaction_seconds_total", "counter",
                   "Time spent in transactions, summed.", engine, db.transactionSeconds);
    return text;
}

}  // namespace Server
