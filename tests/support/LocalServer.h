#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/routines/MainThreadQueue.h"

namespace TestSupport {

// A real HTTP server on 127.0.0.1 at a free port, serving on its own thread.
// Add the routes with Routes() and then Start(); it stops with the object.
// With TLS it serves HTTPS with a freshly made self-signed certificate, which
// no verifying client accepts.
class LocalServer {
public:
    enum class Tls { Off, SelfSigned };

    explicit LocalServer(Tls tls = Tls::Off);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    httplib::Server& Routes() { return *mServer; }
    void Start();
    int Port() const { return mPort; }
    // "http://127.0.0.1:PORT" + path ("https://…" with TLS).
    std::string Url(const std::string& path = "/") const;

private:
    std::unique_ptr<httplib::Server> mServer;
    bool mTls = false;
    std::thread mThread;
    int mPort = 0;
};

// A listening socket that never accepts nor answers: connections succeed (the
// system completes them) and requests then wait for ever.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string Url(const std::string& path = "/") const;

private:
    int mSocket = -1;
    int mPort = 0;
};

// An address on 127.0.0.1 where nothing listens: connecting is refused.
std::string RefusedUrl(const std::string& path = "/");

// Drains the queue as the frame loop would until `done` holds; false when it
// still does not after 10 s.
bool DrainUntil(platform::MainThreadQueue& queue, const std::function<bool()>& done);

}  // namespace TestSupport
