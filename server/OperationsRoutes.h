#pragma once

#include <string>

namespace httplib {
class Server;
}

namespace Server {

class AdminGate;
class HttpFront;
class RequestLog;
class Storage;

// What the operator's tools ask: GET /healthz for a load balancer or a service
// manager (200 while the database answers, 503 when it does not; open to all,
// and telling nothing more), and GET /metrics, the figures of requests,
// connections and the database in Prometheus' text format (admin token).
class OperationsRoutes {
public:
    OperationsRoutes(Storage& storage, AdminGate& gate, const RequestLog& log, const HttpFront& front);

    void AddTo(httplib::Server& http);

private:
    std::string Figures() const;

    Storage& mStorage;
    AdminGate& mGate;
    const RequestLog& mLog;
    const HttpFront& mFront;
};

}  // namespace Server
