/*
 * Sets up the backend's HTTP side and turns requests into calls on the storage. A request comes in
 * through mFront, is served by mHttp, and passes a size check, its route and a post-routing step
 * that adds headers and logs it. The game's form reports share one path: Report wraps a
 * StoredReport handler, which decodes, reads, stamps and stores, and an error text becomes a 400.
 * Figures, dashboard and settings ask mGate first. The constructor builds the parts in order of
 * need, since the handlers reach them through this; Bind must come before Run, and BaseUrl relies
 * on the host and port it records.
 */
#include "server/BackendServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "server/AdminGate.h"
#include "server/Answers.h"
#include "server/CollectedBatch.h"
#include "server/DashboardPage.h"
#include "server/DashboardRoutes.h"
#include "server/FormDecoder.h"
#include "server/HttpFront.h"
#include "server/Messages.h"
#include "server/MetricsRoutes.h"
#include "server/OperationsRoutes.h"
#include "server/RemoteDocument.h"
#include "server/RequestLog.h"
#include "server/RequestRouter.h"
#include "server/StoredText.h"
#include "server/WebRootFiles.h"

namespace Server {

namespace {

constexpr std::size_t LATEST_CRASHES = 20;
constexpr std::int64_t MS_PER_MINUTE = 60000;
// What the game itself calls; a page from an allowed origin may read these answers.
const std::vector<std::string> GAME_PATHS = {
    "/config.json",          "/probe",         "/collect",         "/api/send_user_data",
    "/api/update_user_data", "/api/ads_shown", "/api/ads_clicked", "/api/game_played_event",
    "/api/can_show_ads"};
constexpr const char* PROBE_PAGE =
    "<!DOCTYPE html><html itemscope itemtype=\"http://schema.org/WebPage\" lang=\"en\"><head>"
    "<meta charset=\"utf-8\"><title>Pellmara</title></head><body><p>Pellmara backend is "
    "reachable.</p></body></html>";

// The one shape of the game's reports: the form decoded and read into a
// record by `read`, which is stamped with the time it came and handed to
// `store`; the first error is the answer (and nothing is stored).
template <class Record, class Read, class Store>
std::function<std::string(const httplib::Request&)> StoredReport(const BackendServer::Clock* clock, Read read,
                                                                 Store store) {
    // The handler outlives this call, so read and store are copied into it, while the clock stays
    // a pointer to the server's member. That holds because BackendServer cannot be copied and owns
    // the router that keeps the handler.
    return [clock, read, store](const httplib::Request& request) {
        Form form;
        Record record;
        auto error = DecodeForm(request.body, form);
        if (error.empty()) {
            error = read(form, record);
        }
        if (error.empty()) {
            // Stamped after reading, so the server's time replaces whatever the reader may have
            // left in the field.
            record.receivedMs = (*clock)();
            store(record);
        }
        return error;
    };
}

// Why an admin route was refused: `normal`, or the wait after too many wrong tokens.
std::string Refusal(int status, const std::string& normal) {
    return status == 429 ? "too many wrong admin tokens from this address: try again later" : normal;
}

// An empty host counts as listening everywhere, as do the IPv4 and IPv6 wildcards; none of these
// is an address a client could be sent to.
bool IsEveryAddress(const std::string& host) {
    return host.empty() || host == "0.0.0.0" || host == "::" || host == "[::]";
}

// An address as a URL names it: IPv6 in brackets.
std::string UrlHost(const std::string& host) {
    return host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host;
}

// What every answer says to browsers, whatever the route: no guessing of types,
// no address of ours passed on, and (unless the route says how long) nothing kept.
void MarkSafe(httplib::Response& response) {
    // Each header is set only when absent: set_header adds to what is there, so without the checks
    // a route's own value would be sent beside a second one.
    if (!response.has_header("X-Content-Type-Options")) {
        response.set_header("X-Content-Type-Options", "nosniff");
    }
    if (!response.has_header("Referrer-Policy")) {
        response.set_header("Referrer-Policy", "no-referrer");
    }
    if (!response.has_header("Cache-Control")) {
        response.set_header("Cache-Control", "no-store");
    }
}

// Fills the form from the query string, with the error text as result and empty text for success.
// On an error the form may already hold the fields before the bad one, so callers must not use it
// then.
std::string QueryForm(const httplib::Request& request, Form& form) {
    form.clear();
    for (const auto& [key, value] : request.params) {
        if (!IsStoredText(key) || !IsStoredText(value)) {
            return "a query field is not UTF-8 text, or holds a NUL";
        }
        // The parameters are a multimap, so a repeated key arrives as two entries; emplace fails
        // on the second. "a=1&a=2" is refused rather than one value being picked silently.
        if (!form.emplace(key, value).second) {
            return "field \"" + key + "\" given twice";
        }
    }
    return {};
}

// The maps start as explicit JSON objects because a default json value is null: with no games yet,
// by_length is {} and a reader can still walk it.
nlohmann::json StatsJson(const Stats& stats) {
    nlohmann::json byLength = nlohmann::json::object();
    for (const auto& [length, count] : stats.gamesByLength) {
        byLength[length] = count;
    }
    nlohmann::json shown = nlohmann::json::object();
    for (const auto& [placement, count] : stats.adsShown) {
        shown[placement] = count;
    }
    nlohmann::json clicked = nlohmann::json::object();
    for (const auto& [placement, count] : stats.adsClicked) {
        clicked[placement] = count;
    }
    nlohmann::json events = nlohmann::json::object();
    for (const auto& [name, count] : stats.events) {
        events[name] = count;
    }
    return {{"devices", stats.devices},
            {"games", {{"total", stats.gamesTotal}, {"won", stats.gamesWon}, {"by_length", byLength}}},
            {"ads", {{"shown", shown}, {"clicked", clicked}}},
            {"events", events},
            {"crash_lines", stats.crashLines}};
}

}  // namespace

// The settings parameter is moved into mSettings first, so the later initialisers read the member
// and not the emptied parameter. This works because mSettings is declared before mCrossOrigin,
// mWebFiles and mLog: members are initialised in order of declaration, not in the order of this
// list.
BackendServer::BackendServer(Storage& storage, AdminAccess access, BackendSettings settings, Clock clock)
    : mStorage(storage),
      mSettings(std::move(settings)),
      mClock(std::move(clock)),
      mCrossOrigin(mSettings.corsOrigins, GAME_PATHS),
      mWebFiles(mSettings.webRoot.empty() ? nullptr : std::make_unique<WebRootFiles>(mSettings.webRoot)),
      mLog(std::make_unique<RequestLog>(mSettings.accessLog ? RequestLog::Sink(RequestLog::ToStandardError)
                                                            : RequestLog::Sink())),
      mHttp(std::make_unique<RequestRouter>()) {
    // Calling an empty std::function throws, so the system clock steps in when none was given.
    // This has to happen before mClock is passed to the dashboard and metrics routes below.
    if (!mClock) {
        mClock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
    mGate = std::make_unique<AdminGate>(std::move(access), mSettings.publicUrl, mSettings.trustedProxies,
                                        [this] { return mClock(); });
    FrontSettings front;
    // At least two threads whatever the setting: 0 and 1 both become 2, and 64 stays 64.
    front.threads = std::max<std::size_t>(2, mSettings.threads);
    front.connectionsPerAddress = mSettings.connectionsPerAddress;
    // Behind a reverse proxy many clients share one peer address, so a cap per address would count
    // them as a single client.
    front.uncapped = mSettings.trustedProxies;
    // Front and router get the larger limit, 1048576 bytes, because the collector shares them with
    // the other routes. The 16384 byte limit is applied in the pre-routing handler and in Report.
    front.bodyLimit = BATCH_LIMIT;
    // Both callbacks use mHttp and mLog. mFront is declared after them and so destroyed before
    // them, an order to keep when members are moved.
    mFront = std::make_unique<HttpFront>(
        front, [this](FrontRequest&& request) { return mHttp->Serve(request); },
        [this](int status, const std::string& method, const std::string& path) {
            mLog->Answered(method, path, status, 0);
        });
    // Holds on to the gate, the log and the front, so it is built once all three exist, and before
    // Routes(), which calls AddTo on it.
    mOperations = std::make_unique<OperationsRoutes>(mStorage, *mGate, *mLog, *mFront);
    mHttp->set_payload_max_length(BATCH_LIMIT);
    // Both keep-alive figures are taken from the front's settings, so that the router and the
    // front work with the same numbers.
    mHttp->set_keep_alive_max_count(front.requestsPerConnection);
    mHttp->set_keep_alive_timeout(front.idleSeconds);
    mDashboard = std::make_unique<DashboardRoutes>(*mHttp, mStorage, mClock, mWebFiles != nullptr,
                                                   ChartLibrary(mSettings.chartLibrary));
    Routes();
    mMetricsRoutes = std::make_unique<MetricsRoutes>(
        *mHttp, mStorage,
        [this](const httplib::Request& request, httplib::Response& response) {
            return mGate->Allowed(request, response, false);
        },
        mClock);
    BrowserRoutes();
}

// Defined here, where the member classes are complete: a unique_ptr cannot delete a type that is
// only declared, as these are in the header.
BackendServer::~BackendServer() = default;

int BackendServer::Bind(const std::string& host, int port) {
    mHost = host;
    // The port that was really bound is kept, not the one asked for: with port 0 they differ, and
    // BaseUrl has to name the real one.
    mPort = mFront->Bind(host, port, mBindError);
    return mPort;
}

void BackendServer::Run() {
    mFront->Run();
}

void BackendServer::Stop() {
    mFront->Stop();
}

// The public address wins when set, with its trailing slashes removed, so both branches give a
// base without a slash at the end.
std::string BackendServer::BaseUrl(const httplib::Request& request) const {
    if (!mSettings.publicUrl.empty()) {
        auto url = mSettings.publicUrl;
        while (!url.empty() && url.back() == '/') {
            url.pop_back();
        }
        return url;
    }
    // Not the Host header: anyone can write one, and the game would follow it.
    // Listening on every address, the one this connection reached is ours.
    const auto host = IsEveryAddress(mHost) ? request.local_addr : mHost;
    return "http://" + UrlHost(host) + ":" + std::to_string(mPort);
}

// Registers a POST route whose handler answers with an error text, or empty text for success. An
// exception is not caught here; it goes on to the exception handler, which makes it a 503 or a
// 500.
void BackendServer::Report(const char* path,
                           const std::function<std::string(const httplib::Request&)>& handle) {
    mHttp->Post(path, [handle](const httplib::Request& request, httplib::Response& response) {
        // Checked again on the body as received, because a chunked request has no Content-Length
        // for the earlier check to see. Exactly 16384 bytes pass, 16385 do not.
        if (request.body.size() > BODY_LIMIT) {
            Refuse(response, 413, "the request body is larger than 16384 bytes");
            return;
        }
        if (auto error = handle(request); !error.empty()) {
            Refuse(response, 400, error);
            return;
        }
        Json(response, 200, {{"success", true}});
    });
}

void BackendServer::BrowserRoutes() {
    // Runs after the route has filled in its answer, so the status logged is the final one. The
    // duration uses the steady clock, which a change of the system time cannot disturb.
    mHttp->set_post_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        mCrossOrigin.Mark(request, response);
        MarkSafe(response);
        // Counted before the answer is written: a client that has its answer
        // and asks for the figures at once finds its request in them.
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                           RequestRouter::StartOfThisRequest())
                                 .count();
        mLog->Answered(request.method, request.target, response.status, seconds);
    });
    mHttp->Options(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        mCrossOrigin.AnswerPreflight(request, response);
    });
    // Without a web build the two /play routes are not registered, and such requests end as an
    // ordinary 404.
    if (!mWebFiles) {
        return;
    }
    mHttp->Get("/play", [](const httplib::Request& request, httplib::Response& response) {
        // The query is carried over: "/play?x=1" leads to "/play/?x=1". The trailing slash matters
        // because browsers resolve a page's relative links against the last slash.
        const auto query = request.target.find('?');
        std::string where = "/play/";
        if (query != std::string::npos) {
            where += request.target.substr(query);
        }
        response.status = 301;
        response.set_header("Location", where);
    });
    mHttp->Get(R"(/play/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        mWebFiles->Answer(request.matches[1], request, response);
    });
}

void BackendServer::Routes() {
    mHttp->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        // Refuse a large body before it is read, except at the collector.
        const auto length = request.get_header_value("Content-Length");
        // A missing Content-Length reads as an empty string, which strtoull turns into 0, so the
        // request goes on. A number too large for the type becomes the largest value and is
        // refused.
        if (request.path != "/collect" && std::strtoull(length.c_str(), nullptr, 10) > BODY_LIMIT) {
            Refuse(response, 413, "the request body is larger than 16384 bytes");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    mHttp->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
            std::string what = "unknown failure";
            bool unavailable = false;
            // Rethrowing is how the type of a stored exception is found. Clauses are tried in
            // order, so the specific one stands before std::exception; anything else keeps
            // "unknown failure". The details go to standard error, and the client gets a fixed
            // text.
            try {
                std::rethrow_exception(error);
            } catch (const DatabaseUnavailable& e) {
                what = e.what();
                unavailable = true;
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::cerr << "pellmara-backend: " << request.method << " " << request.path << " failed: " << what
                      << "\n";
            if (unavailable) {
                // Nothing was stored, or it is unknown whether it was: the sender may try again.
                response.set_header("Retry-After", "5");
                Refuse(response, 503, "the database is not reachable just now");
                return;
            }
            Refuse(response, 500, "the backend could not store the request");
        });
    mHttp->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // Answers that already carry a text, such as those made by Refuse, are left alone; this
        // fills in the ones without a body, like a path no route matched.
        if (response.body.empty()) {
            Refuse(response, response.status, response.status == 404 ? "no such address" : "refused");
        }
    });

    Report("/api/send_user_data",
           StoredReport<DeviceRecord>(&mClock, ReadDeviceReport,
                                      [this](const DeviceRecord& record) { mStorage.AddDevice(record); }));
    Report("/api/update_user_data",
           StoredReport<NameRecord>(&mClock, ReadNameChange,
                                    [this](const NameRecord& record) { mStorage.AddNameChange(record); }));
    // The lambda copies only the pointer in kind, which stays valid after the loop because it
    // points to a string literal.
    for (const char* kind : {"shown", "clicked"}) {
        Report(
            std::string(kind) == "shown" ? "/api/ads_shown" : "/api/ads_clicked",
            StoredReport<AdEventRecord>(
                &mClock,
                [kind](const Form& form, AdEventRecord& record) { return ReadAdEvent(form, kind, record); },
                [this](const AdEventRecord& record) { mStorage.AddAdEvent(record); }));
    }
    Report("/api/game_played_event",
           StoredReport<GameRecord>(&mClock, ReadGame,
                                    [this](const GameRecord& record) { mStorage.AddGame(record); }));
    // Not registered through Report: it is a GET whose fields are in the query, and its answer
    // carries canShow besides success.
    mHttp->Get("/api/can_show_ads", [this](const httplib::Request& request, httplib::Response& response) {
        Form form;
        AdQueryRecord record;
        auto error = QueryForm(request, form);
        if (error.empty()) {
            error = ReadAdQuery(form, record);
        }
        if (!error.empty()) {
            Refuse(response, 400, error);
            return;
        }
        // The settings are asked of the storage for each query instead of being kept here, so this
        // route holds no copy that could go stale.
        const auto policy = AdPolicy::FromSettings(mStorage.Settings());
        record.receivedMs = mClock();
        // The storage is called even when the policy already says no; the policy's verdict is one
        // of its inputs. The gap is passed in milliseconds: 3 minutes become 180000.
        const bool allowed =
            mStorage.AnswerAdQuery(record, policy.showAds && policy.PlacementOn(record.placement),
                                   IsFullScreenPlacement(record.placement),
                                   std::int64_t{policy.interstitialGapMinutes} * MS_PER_MINUTE);
        Json(response, 200, {{"success", true}, {"canShow", allowed}});
    });

    mHttp->Get("/config.json", [this](const httplib::Request& request, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        // Built anew for each request, since the base address can depend on which local address
        // the connection reached.
        response.set_content(RemoteDocument(AdPolicy::FromSettings(mStorage.Settings()), BaseUrl(request)),
                             "application/json");
    });
    // Answers from a constant without touching the storage, so it works while the database is
    // down.
    mHttp->Get("/probe", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(PROBE_PAGE, "text/html; charset=utf-8");
    });
    mHttp->Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
        const auto type = request.get_header_value("Content-Type");
        // Only the start is compared, so "application/x-ndjson; charset=utf-8" passes too.
        if (type.rfind("application/x-ndjson", 0) != 0) {
            Refuse(response, 400, "the body must be application/x-ndjson");
            return;
        }
        CollectedBatch batch;
        // The batch is read whole before anything is stored, so one error refuses all of it.
        if (auto error = ReadCollectedBatch(request.body, mClock(), batch); !error.empty()) {
            Refuse(response, 400, error);
            return;
        }
        const auto stored = mStorage.AddCollected(batch.events, batch.crashes);
        // With 10 lines of which 7 were new, the answer says 10 accepted and 3 duplicates.
        const auto lines = batch.events.size() + batch.crashes.size();
        // Every line is accepted; those sent before (the same id) are not stored again.
        Json(response, 200, {{"success", true}, {"accepted", lines}, {"duplicates", lines - stored}});
    });

    mHttp->Get("/api/stats", [this](const httplib::Request& request, httplib::Response& response) {
        // When the gate refuses, it has already put the status into the response; that status is
        // sent on and selects the text, 429 giving the wait message.
        if (!mGate->Allowed(request, response, false)) {
            Refuse(response, response.status, Refusal(response.status, "the figures need the admin token"));
            return;
        }
        Json(response, 200, StatsJson(mStorage.ReadStats(LATEST_CRASHES)));
    });
    mHttp->Get("/", [this](const httplib::Request& request, httplib::Response& response) {
        if (!mGate->Allowed(request, response, false)) {
            // Three refusals: with no token configured signing in could not work, so the page says
            // how to open the dashboard; after too many wrong tokens it asks to wait; otherwise it
            // offers the sign-in form.
            Html(response, response.status,
                 !mGate->HasToken()
                     ? RefusedPage("This dashboard is closed: start the backend with "
                                   "--admin-token-file or PELLMARA_ADMIN_TOKEN, or with "
                                   "--public-dashboard.")
                     : (response.status == 429 ? RefusedPage(Refusal(429, "")) : SignInPage("")));
            return;
        }
        // Being allowed to look is not the same as being admin, as with a public dashboard, so the
        // page is told separately.
        const auto [status, page] = mDashboard->Page(request, mGate->IsAdmin(request));
        Html(response, status, page);
    });
    mGate->AddRoutes(*mHttp);
    mOperations->AddTo(*mHttp);
    mHttp->Post("/admin/settings", [this](const httplib::Request& request, httplib::Response& response) {
        if (!mGate->Allowed(request, response, true)) {
            Html(response, response.status,
                 RefusedPage(Refusal(response.status, "Changing the settings needs the admin token.")));
            return;
        }
        Form form;
        AdPolicy policy;
        auto error = DecodeForm(request.body, form);
        if (error.empty()) {
            error = AdPolicy::FromForm(form, policy);
        }
        // The policy is saved only when both decoding and reading succeeded, so a bad form leaves
        // the stored settings untouched.
        if (!error.empty()) {
            Html(response, 400, RefusedPage(error));
            return;
        }
        mStorage.SaveSettings(policy.ToSettings());
        // A redirect rather than a page, so that reloading in the browser does not send the form
        // again.
        SeeOther(response, "/?view=settings");
    });
}

}  // namespace Server
