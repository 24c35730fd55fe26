#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/AdminAccess.h"
#include "server/ChartLibrary.h"
#include "server/CrossOrigin.h"
#include "server/Storage.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace Server {

struct BackendSettings {
    std::size_t threads = 64;
    std::size_t connectionsPerAddress = 64;   // 0: no cap
    std::vector<std::string> trustedProxies;  // reverse proxies in front of us, by address
    bool accessLog = false;                   // a line per request on standard error
    std::string publicUrl;                 // the address devices reach us at, when not the one we listen on
    std::string webRoot;                   // the web build served at /play/, or none
    std::vector<std::string> corsOrigins;  // other sites whose pages may call the game's routes
    std::string chartLibrary = ChartLibrary::DEBIAN_FILE;  // the dashboard's charts
};

class AdminGate;
class DashboardRoutes;
class HttpFront;
class MetricsRoutes;
class OperationsRoutes;
class RequestLog;
class RequestRouter;
class WebRootFiles;

// The HTTP side: the game's messages under /api/, the remote document, the
// probe page, the collector, the figures and the dashboard; the web build of
// the game at /play/ when given one.
class BackendServer {
public:
    using Clock = std::function<std::int64_t()>;  // milliseconds since the epoch

    BackendServer(Storage& storage, AdminAccess access, BackendSettings settings, Clock clock = {});
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds; port 0 picks a free one. Returns the bound port, or -1 (BindError says why).
    int Bind(const std::string& host, int port);
    const std::string& BindError() const { return mBindError; }
    // Serves until Stop; requests in flight are finished first.
    void Run();
    void Stop();

    static constexpr std::size_t BODY_LIMIT = 16 * 1024;
    static constexpr std::size_t BATCH_LIMIT = 1024 * 1024;

private:
    void Routes();
    void BrowserRoutes();
    void Report(const char* path, const std::function<std::string(const httplib::Request&)>& handle);
    std::string BaseUrl(const httplib::Request& request) const;

    Storage& mStorage;
    std::unique_ptr<AdminGate> mGate;
    BackendSettings mSettings;
    Clock mClock;
    CrossOrigin mCrossOrigin;
    std::unique_ptr<WebRootFiles> mWebFiles;
    std::unique_ptr<RequestLog> mLog;
    std::unique_ptr<RequestRouter> mHttp;
    std::unique_ptr<HttpFront> mFront;
    std::unique_ptr<DashboardRoutes> mDashboard;
    std::unique_ptr<MetricsRoutes> mMetricsRoutes;
    std::unique_ptr<OperationsRoutes> mOperations;
    std::string mHost;
    int mPort = -1;
    std::string mBindError;
};

}  // namespace Server
