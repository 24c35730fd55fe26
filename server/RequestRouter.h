#pragma once

#include <httplib.h>

#include <chrono>

#include "server/HttpFront.h"

namespace Server {

// cpp-httplib's routing, request reading and answer writing, applied to one
// request the front has read whole, with the answer written into memory. Only
// the front touches the network.
class RequestRouter : public httplib::Server {
public:
    RequestRouter();
    ~RequestRouter() override;
    RequestRouter(const RequestRouter&) = delete;
    RequestRouter& operator=(const RequestRouter&) = delete;

    FrontAnswer Serve(const FrontRequest& request);

    // When the request this thread is serving was taken up, for the access log
    // written from inside Serve.
    static std::chrono::steady_clock::time_point StartOfThisRequest();
};

}  // namespace Server
