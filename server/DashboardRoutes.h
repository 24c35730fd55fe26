#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "server/ChartLibrary.h"
#include "server/Storage.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace Server {

// The dashboard's pages (the view and the filters in the query) and the chart
// library they load from this backend, never from another site.
class DashboardRoutes {
public:
    using Clock = std::function<std::int64_t()>;

    DashboardRoutes(httplib::Server& http, Storage& storage, Clock clock, bool webGame, ChartLibrary charts);

    // The page for a reader allowed to see it: 200, or 400 with the filters that were refused.
    std::pair<int, std::string> Page(const httplib::Request& request, bool mayEdit) const;

    const ChartLibrary& Charts() const { return mCharts; }

private:
    Storage& mStorage;
    Clock mClock;
    bool mWebGame;
    ChartLibrary mCharts;
};

}  // namespace Server
