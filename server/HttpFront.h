#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Server {

// One request read whole by the front, with where it came from.
struct FrontRequest {
    std::string bytes;  // the head and the body, exactly
    std::string peerAddress;
    int peerPort = 0;
    std::string localAddress;  // the address the client reached (not a wildcard)
    int localPort = 0;
    bool lastOnConnection = false;  // the connection closes after the answer
};

// The whole answer, ready to be sent.
struct FrontAnswer {
    std::string bytes;
    bool close = false;
};

struct FrontSettings {
    std::size_t threads = 64;
    // Open connections one client address may hold (0: no cap); addresses in
    // `uncapped` (a reverse proxy carrying many clients) have none.
    std::size_t connectionsPerAddress = 64;
    std::vector<std::string> uncapped;
    std::size_t maxConnections = 10000;  // all together; lowered to what the open-file limit allows
    std::size_t headLimit = 64 * 1024;
    std::size_t bodyLimit = 1024 * 1024;
    std::size_t requestsPerConnection = 1000;
    // A request's head must arrive within headSeconds of its first byte, and its
    // body within bodySeconds more plus a second for every minBytesPerSecond;
    // an answer must be taken as fast. A kept-alive connection may wait
    // idleSeconds for its next request.
    int headSeconds = 5;
    int bodySeconds = 5;
    int idleSeconds = 5;
    std::size_t minBytesPerSecond = 16 * 1024;
};

// What the front has done, for the operator's figures.
struct FrontFigures {
    std::int64_t openConnections = 0;
    std::int64_t acceptedConnections = 0;
    std::int64_t refusedForAddress = 0;  // over the per-address cap
    std::int64_t timedOut = 0;           // requests not delivered, answers not taken, in time
    std::int64_t busyRequests = 0;       // handed to the request threads, not yet answered
};

// The network side of the server. One thread (the caller of Run) accepts and
// reads every connection without blocking; only a request read whole, within
// its time, is handed to the pool of request threads, and their answers are
// written back by the same thread. A slow or silent client so holds a few
// kilobytes and a file descriptor, never a request thread, and a client that
// does not deliver its request in time is closed.
class HttpFront {
public:
    using Handler = std::function<FrontAnswer(FrontRequest&&)>;
    // Called for the answers the front gives itself (status, method, path).
    using RefusalLog = std::function<void(int, const std::string&, const std::string&)>;

    HttpFront(FrontSettings settings, Handler handler, RefusalLog refusals = {});
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds and listens (a backlog of 4096); port 0 picks a free one. Returns the
    // bound port, or -1 with the reason in `error`.
    int Bind(const std::string& host, int port, std::string& error);
    // Serves until Stop: then no new request is read, and the requests in the
    // request threads are answered before Run returns.
    void Run();
    // Safe from any thread, before or during Run.
    void Stop();

    FrontFigures Figures() const;

private:
    class Loop;
    FrontSettings mSettings;
    Handler mHandler;
    RefusalLog mRefusals;
    int mListener = -1;
    int mWake = -1;
    std::atomic<bool> mStopping{false};
    std::atomic<std::int64_t> mOpen{0};
    std::atomic<std::int64_t> mAccepted{0};
    std::atomic<std::int64_t> mRefusedForAddress{0};
    std::atomic<std::int64_t> mTimedOut{0};
    std::atomic<std::int64_t> mBusy{0};
};

// Raises this process's limit of open files to its hard limit, so that
// thousands of connections can be open. Returns the limit now in force.
std::size_t RaiseOpenFileLimit();

}  // namespace Server
