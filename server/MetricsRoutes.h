#pragma once

#include <cstdint>
#include <functional>

#include "server/Storage.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Server {

// GET /api/metrics (the figures as JSON) and GET /api/metrics.csv?table=NAME
// (one table of them as CSV), both for whoever may read the dashboard.
class MetricsRoutes {
public:
    // Answers the response itself (401/403) when it returns false.
    using MayRead = std::function<bool(const httplib::Request&, httplib::Response&)>;
    using Clock = std::function<std::int64_t()>;

    MetricsRoutes(httplib::Server& http, Storage& storage, MayRead mayRead, Clock clock);

private:
    // The request's figures, or false after answering 400 or 401.
    bool Read(const httplib::Request& request, httplib::Response& response, Metrics& out) const;

    Storage& mStorage;
    MayRead mMayRead;
    Clock mClock;
};

}  // namespace Server
