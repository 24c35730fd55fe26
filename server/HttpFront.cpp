/*
 * Opens the listening socket, runs the connection loop and carries the stop signal and the
 * counters between threads. Bind comes first, then Run, which blocks its thread until Stop is
 * called from elsewhere and the loop has wound down. The loop closes the listener as it stops, so
 * the same front can't be run a second time.
 */
#include "server/HttpFront.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "server/FrontLoop.h"
#include "server/FrontSockets.h"

namespace Server {

namespace {

constexpr int BACKLOG = 4096;
constexpr std::size_t DESCRIPTORS_KEPT = 128;  // for the database, files and the log

}  // namespace

HttpFront::HttpFront(FrontSettings settings, Handler handler, RefusalLog refusals)
    : mSettings(std::move(settings)),
      mHandler(std::move(handler)),
      mRefusals(std::move(refusals)),
      mWake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

HttpFront::~HttpFront() {
    // Still open only if no loop has closed it, for example when Bind was not followed by Run.
    if (mListener >= 0) {
        close(mListener);
    }
    close(mWake);
}

// Listens on the first address that works and returns its port, or -1 with the last failure in
// `error`.
int HttpFront::Bind(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // An empty host passes null, which together with AI_PASSIVE means all local addresses.
    if (const int status =
            getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found);
        status != 0) {
        error = gai_strerror(status);
        return -1;
    }
    error = "no address to listen on";
    for (const addrinfo* a = found; a != nullptr && mListener < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = std::strerror(errno);
            continue;
        }
        const int on = 1;
        const int off = 0;
        // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (a->ai_family == AF_INET6) {
            setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);  // "::" takes IPv4 clients too
        }
        if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, BACKLOG) != 0) {
            error = std::strerror(errno);
            close(fd);
            continue;
        }
        mListener = fd;
    }
    freeaddrinfo(found);
    if (mListener < 0) {
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    // Port 0 lets the system choose, so the real port is asked for.
    getsockname(mListener, reinterpret_cast<sockaddr*>(&bound), &size);
    int boundPort = 0;
    AddressText(bound, boundPort);
    error.clear();
    return boundPort;
}

void HttpFront::Run() {
    if (mListener < 0 || mStopping) {
        return;
    }
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // A limit of 1024 allows 896 connections; at 256 or less the result is 128, which also keeps
    // the subtraction from wrapping.
    const auto allowed =
        files.rlim_cur > DESCRIPTORS_KEPT * 2 ? files.rlim_cur - DESCRIPTORS_KEPT : DESCRIPTORS_KEPT;
    Loop loop(*this, std::min<std::size_t>(mSettings.maxConnections, allowed));
    loop.Run();
}

void HttpFront::Stop() {
    // The flag is set before the wake-up, so the loop finds it when it wakes.
    mStopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = write(mWake, &one, sizeof one);
}

// The counters are read one after another while the loop runs, so they may not belong to the same
// instant.
FrontFigures HttpFront::Figures() const {
    FrontFigures figures;
    figures.openConnections = mOpen;
    figures.acceptedConnections = mAccepted;
    figures.refusedForAddress = mRefusedForAddress;
    figures.timedOut = mTimedOut;
    figures.busyRequests = mBusy;
    return figures;
}

// Raises the soft limit to the hard one and returns the limit in force, or 1024 if it can't be
// read. Run reads the limit when it starts, so a later raise doesn't add connections.
std::size_t RaiseOpenFileLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) {
        return 1024;
    }
    if (files.rlim_cur < files.rlim_max) {
        // An unlimited hard limit is replaced by 1,048,576.
        files.rlim_cur = files.rlim_max == RLIM_INFINITY ? (1u << 20) : files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        // Read again because the raise may have failed.
        getrlimit(RLIMIT_NOFILE, &files);
    }
    return static_cast<std::size_t>(files.rlim_cur);
}

}  // namespace Server
