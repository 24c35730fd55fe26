#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <unordered_map>

#include "server/RequestFraming.h"

namespace Server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BACKLOG = 4096;
constexpr std::size_t DESCRIPTORS_KEPT = 128;  // for the database, files and the log
constexpr auto SWEEP_EVERY = std::chrono::milliseconds(100);
constexpr auto LINGER_TIME = std::chrono::seconds(2);
constexpr auto STOP_WAIT = std::chrono::seconds(10);
constexpr auto ACCEPT_PAUSE = std::chrono::milliseconds(100);
constexpr std::size_t RECEIVE_CHUNK = 64 * 1024;
constexpr std::string_view CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr std::uint32_t NOTHING = 0;

const char* StatusText(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
        default:
            return "Internal Server Error";
    }
}

// An answer the front gives before any request thread sees the request; it
// closes the connection.
std::string Refusal(int status, const std::string& reason) {
    const auto body = nlohmann::json({{"success", false}, {"error", reason}}).dump();
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\n";
    answer += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    answer +=
        "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\n";
    if (status == 503) {
        answer += "Retry-After: 1\r\n";
    }
    return answer + "Connection: close\r\n\r\n" + body;
}

// The address as text, an IPv4 client of a dual-stack socket as plain IPv4.
std::string AddressText(const sockaddr_storage& address, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    port = 0;
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    std::string result(text);
    if (result.rfind("::ffff:", 0) == 0 && result.find('.') != std::string::npos) {
        result.erase(0, 7);
    }
    return result;
}

struct Connection {
    enum class Phase {
        IDLE,     // waiting for a request's first byte
        READING,  // part of a request is here
        BUSY,     // the request is with a request thread
        WRITING,  // sending the answer
        LINGER,   // answered and closing: what the client still sends is read and dropped
    };
    int fd = -1;
    std::string peer;
    int peerPort = 0;
    std::string local;
    int localPort = 0;
    Phase phase = Phase::IDLE;
    Clock::time_point deadline;
    std::string in;
    std::string out;
    std::size_t sent = 0;
    bool readable = true;    // the socket may hold bytes not read yet (edge-triggered: told once)
    bool headTimed = false;  // the body's deadline has been set
    bool continueSent = false;
    bool closeAfterWrite = false;
    bool peerGone = false;  // hung up while its request was with a request thread
    std::size_t requests = 0;
};

// A fixed set of request threads taking jobs in order.
class RequestThreads {
public:
    explicit RequestThreads(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            mThreads.emplace_back([this] { Work(); });
        }
    }
    ~RequestThreads() {
        {
            std::lock_guard lock(mMutex);
            mStopping = true;
        }
        mWake.notify_all();
        for (auto& thread : mThreads) {
            thread.join();
        }
    }
    RequestThreads(const RequestThreads&) = delete;
    RequestThreads& operator=(const RequestThreads&) = delete;

    void Add(std::function<void()> job) {
        {
            std::lock_guard lock(mMutex);
            mJobs.push_back(std::move(job));
        }
        mWake.notify_one();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mMutex);
                mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
                if (mJobs.empty()) {
                    return;
                }
                job = std::move(mJobs.front());
                mJobs.pop_front();
            }
            job();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::function<void()>> mJobs;
    bool mStopping = false;
    std::vector<std::thread> mThreads;
};

// Sends what the socket takes now, without waiting; the bytes sent, or -1 when
// the connection has failed.
long SendSome(int fd, const std::string& bytes, std::size_t from) {
    std::size_t sent = from;
    while (sent < bytes.size()) {
        const auto n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno == EAGAIN || errno == EWOULDBLOCK ? static_cast<long>(sent - from) : -1;
        }
        sent += static_cast<std::size_t>(n);
    }
    return static_cast<long>(sent - from);
}

struct Done {
    int fd = -1;
    FrontAnswer answer;
    std::size_t sent = 0;  // what the request thread sent of it itself
    bool failed = false;   // the connection failed while it sent
};

}  // namespace

// The accepting and reading thread's state; lives for one Run. Connections are
// watched edge-triggered for reading and writing at once, so that no request
// costs a change of what is watched: `readable` remembers that bytes wait.
class HttpFront::Loop {
public:
    Loop(HttpFront& front, std::size_t maxConnections)
        : mFront(front),
          mSettings(front.mSettings),
          mMaxConnections(maxConnections),
          mEpoll(epoll_create1(EPOLL_CLOEXEC)),
          mThreads(std::max<std::size_t>(1, front.mSettings.threads)) {}
    ~Loop() {
        for (auto& [fd, connection] : mConnections) {
            close(fd);
        }
        close(mEpoll);
    }
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    void Run();

private:
    void Watch(int fd, std::uint32_t events) const {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        epoll_ctl(mEpoll, EPOLL_CTL_ADD, fd, &event);
    }
    void Listen(bool on);
    void Accept();
    void Receive(Connection& c);
    void Advance(Connection& c);
    void Dispatch(Connection& c, std::size_t size);
    void Refuse(Connection& c, int status, const std::string& reason);
    void Flush(Connection& c);
    void Answered(Done done);
    void Close(Connection& c);
    void Sweep();
    void BeginStop();
    bool Capped(const std::string& address) const;
    bool Exists(int fd) const { return mConnections.count(fd) != 0; }

    HttpFront& mFront;
    const FrontSettings& mSettings;
    const std::size_t mMaxConnections;
    const int mEpoll;
    std::unordered_map<int, Connection> mConnections;
    std::unordered_map<std::string, std::size_t> mPerAddress;
    bool mListening = false;
    Clock::time_point mListenAgainAt;
    bool mStopBegun = false;
    Clock::time_point mStopBy;

    std::mutex mDoneMutex;
    std::vector<Done> mDone;
    RequestThreads mThreads;  // last: its threads are joined before the rest goes
};

void HttpFront::Loop::Run() {
    Watch(mFront.mWake, EPOLLIN);
    Watch(mFront.mListener, NOTHING);
    Listen(true);
    auto lastSweep = Clock::now();
    std::vector<epoll_event> events(256);
    for (;;) {
        const int count = epoll_wait(mEpoll, events.data(), static_cast<int>(events.size()), 100);
        for (int i = 0; i < count; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            const auto what = events[static_cast<std::size_t>(i)].events;
            if (fd == mFront.mWake) {
                std::uint64_t ignored = 0;
                [[maybe_unused]] const auto n = read(mFront.mWake, &ignored, sizeof ignored);
                continue;
            }
            if (fd == mFront.mListener) {
                Accept();
                continue;
            }
            const auto found = mConnections.find(fd);
            if (found == mConnections.end()) {
                continue;
            }
            auto& c = found->second;
            if ((what & (EPOLLERR | EPOLLHUP)) != 0) {
                if (c.phase == Connection::Phase::BUSY) {
                    c.peerGone = true;  // closed once its answer is back
                } else {
                    Close(c);
                }
                continue;
            }
            if ((what & (EPOLLIN | EPOLLRDHUP)) != 0) {
                c.readable = true;
            }
            if ((what & EPOLLOUT) != 0 && !c.out.empty()) {
                Flush(c);
            }
            if (Exists(fd) && c.readable) {
                Receive(c);
            }
        }
        std::vector<Done> done;
        {
            std::lock_guard lock(mDoneMutex);
            done.swap(mDone);
        }
        for (auto& answer : done) {
            Answered(std::move(answer));
        }
        const auto now = Clock::now();
        if (now - lastSweep >= SWEEP_EVERY) {
            lastSweep = now;
            Sweep();
        }
        if (mFront.mStopping) {
            if (!mStopBegun) {
                BeginStop();
            }
            if (mConnections.empty() || now > mStopBy) {
                return;  // the request threads finish what they hold before they are joined
            }
        }
    }
}

void HttpFront::Loop::Listen(bool on) {
    if (mStopBegun || on == mListening) {
        return;
    }
    epoll_event event{};
    event.events = on ? EPOLLIN : NOTHING;
    event.data.fd = mFront.mListener;
    epoll_ctl(mEpoll, EPOLL_CTL_MOD, mFront.mListener, &event);
    mListening = on;
}

bool HttpFront::Loop::Capped(const std::string& address) const {
    return mSettings.connectionsPerAddress != 0 &&
           std::find(mSettings.uncapped.begin(), mSettings.uncapped.end(), address) ==
               mSettings.uncapped.end();
}

void HttpFront::Loop::Accept() {
    for (int i = 0; i < 256; ++i) {
        if (mConnections.size() >= mMaxConnections) {
            Listen(false);  // taken up again as connections close
            return;
        }
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        const int fd = accept4(mFront.mListener, reinterpret_cast<sockaddr*>(&peer), &size,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                Listen(false);
                mListenAgainAt = Clock::now() + ACCEPT_PAUSE;
            }
            return;
        }
        ++mFront.mAccepted;
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Connection c;
        c.fd = fd;
        c.peer = AddressText(peer, c.peerPort);
        sockaddr_storage local{};
        socklen_t localSize = sizeof local;
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize);
        c.local = AddressText(local, c.localPort);
        if (Capped(c.peer) && mPerAddress[c.peer] >= mSettings.connectionsPerAddress) {
            ++mFront.mRefusedForAddress;
            const auto refusal = Refusal(503, "too many connections from one address");
            [[maybe_unused]] const auto n = send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL);
            close(fd);
            if (mFront.mRefusals) {
                mFront.mRefusals(503, "-", "-");
            }
            continue;
        }
        ++mPerAddress[c.peer];
        c.deadline = Clock::now() + std::chrono::seconds(mSettings.idleSeconds);
        Watch(fd, EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET);
        auto& added = mConnections.emplace(fd, std::move(c)).first->second;
        ++mFront.mOpen;
        Receive(added);  // a request sent with the connection is here already
    }
}

void HttpFront::Loop::Receive(Connection& c) {
    char buffer[RECEIVE_CHUNK];
    const int fd = c.fd;
    for (;;) {
        const bool discarding = c.phase == Connection::Phase::LINGER;
        if (!discarding && c.phase != Connection::Phase::IDLE && c.phase != Connection::Phase::READING) {
            return;  // `readable` stays: read once the answer is out
        }
        const auto n = recv(fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            Close(c);  // the client has gone (or finished after an answer that closes)
            return;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            c.readable = false;
            return;
        }
        if (discarding) {
            continue;
        }
        c.in.append(buffer, static_cast<std::size_t>(n));
        Advance(c);
        if (!Exists(fd)) {
            return;
        }
    }
}

void HttpFront::Loop::Advance(Connection& c) {
    if ((c.phase != Connection::Phase::READING && c.phase != Connection::Phase::IDLE) || c.in.empty()) {
        return;
    }
    if (c.phase == Connection::Phase::IDLE) {
        c.phase = Connection::Phase::READING;
        c.deadline = Clock::now() + std::chrono::seconds(mSettings.headSeconds);
    }
    const auto frame = FrameRequest(c.in, mSettings.headLimit, mSettings.bodyLimit);
    if (frame.state == RequestFrame::State::REFUSED) {
        Refuse(c, frame.status, frame.reason);
        return;
    }
    if (frame.headSize != 0 && !c.headTimed) {
        c.headTimed = true;
        const auto allowance =
            std::chrono::seconds(mSettings.bodySeconds) +
            std::chrono::seconds(frame.bodySize / std::max<std::size_t>(1, mSettings.minBytesPerSecond));
        c.deadline = Clock::now() + allowance;
    }
    if (frame.state == RequestFrame::State::COMPLETE) {
        Dispatch(c, frame.size);
    } else if (frame.expectsContinue && !c.continueSent) {
        // The client waits for this before it sends the body.
        c.continueSent = true;
        c.out.append(CONTINUE);
        Flush(c);
    }
}

// Hands the whole request at the start of `in` to a request thread. When
// nothing else waits to be sent, that thread sends the answer itself as far as
// the socket takes it at once, and this thread sends the rest.
void HttpFront::Loop::Dispatch(Connection& c, std::size_t size) {
    FrontRequest request;
    request.bytes = c.in.substr(0, size);
    c.in.erase(0, size);
    if (c.in.empty() && c.in.capacity() > RECEIVE_CHUNK) {
        std::string().swap(c.in);  // an idle connection keeps no room for a large body
    }
    request.peerAddress = c.peer;
    request.peerPort = c.peerPort;
    request.localAddress = c.local;
    request.localPort = c.localPort;
    request.lastOnConnection = ++c.requests >= mSettings.requestsPerConnection || mFront.mStopping;
    c.phase = Connection::Phase::BUSY;
    c.headTimed = false;
    c.continueSent = false;
    ++mFront.mBusy;
    const int fd = c.fd;
    const bool sendsItself = c.out.empty();
    mThreads.Add([this, fd, sendsItself, request = std::move(request)]() mutable {
        Done done;
        done.fd = fd;
        try {
            done.answer = mFront.mHandler(std::move(request));
        } catch (const std::exception&) {
            done.answer.bytes = Refusal(500, "the backend failed on this request");
            done.answer.close = true;
        }
        if (sendsItself) {
            const auto sent = SendSome(fd, done.answer.bytes, 0);
            done.failed = sent < 0;
            done.sent = sent < 0 ? 0 : static_cast<std::size_t>(sent);
        }
        bool first = false;
        {
            std::lock_guard lock(mDoneMutex);
            first = mDone.empty();
            mDone.push_back(std::move(done));
        }
        if (first) {  // otherwise the loop is woken already and takes all of them
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto n = write(mFront.mWake, &one, sizeof one);
        }
    });
}

void HttpFront::Loop::Refuse(Connection& c, int status, const std::string& reason) {
    if (mFront.mRefusals) {
        std::string method;
        std::string path;
        RequestLineOf(c.in, method, path);
        mFront.mRefusals(status, method, path);
    }
    c.in.clear();
    c.out += Refusal(status, reason);
    c.closeAfterWrite = true;
    c.phase = Connection::Phase::WRITING;
    c.deadline = Clock::now() + std::chrono::seconds(mSettings.bodySeconds);
    Flush(c);
}

void HttpFront::Loop::Answered(Done done) {
    --mFront.mBusy;
    const auto found = mConnections.find(done.fd);
    if (found == mConnections.end()) {
        return;
    }
    auto& c = found->second;
    if (c.peerGone || done.failed) {
        Close(c);
        return;
    }
    if (done.sent < done.answer.bytes.size()) {
        c.out.append(done.answer.bytes, done.sent, std::string::npos);
    }
    c.closeAfterWrite = c.closeAfterWrite || done.answer.close || mFront.mStopping;
    c.phase = Connection::Phase::WRITING;
    c.deadline = Clock::now() + std::chrono::seconds(mSettings.bodySeconds) +
                 std::chrono::seconds(c.out.size() / std::max<std::size_t>(1, mSettings.minBytesPerSecond));
    Flush(c);
}

void HttpFront::Loop::Flush(Connection& c) {
    const auto sent = SendSome(c.fd, c.out, c.sent);
    if (sent < 0) {
        if (c.phase != Connection::Phase::BUSY) {
            Close(c);
        }
        return;
    }
    c.sent += static_cast<std::size_t>(sent);
    if (c.sent < c.out.size()) {
        return;  // the rest when the socket says it takes more
    }
    std::string().swap(c.out);
    c.sent = 0;
    if (c.phase != Connection::Phase::WRITING) {
        return;  // a 100 Continue, sent while the request is read or handled
    }
    const int fd = c.fd;
    if (c.closeAfterWrite) {
        // Closing at once could reset the connection before the client has read
        // the answer, if it is still sending: stop writing, read what comes.
        shutdown(fd, SHUT_WR);
        c.phase = Connection::Phase::LINGER;
        c.deadline = Clock::now() + LINGER_TIME;
    } else {
        c.phase = Connection::Phase::IDLE;
        c.deadline = Clock::now() + std::chrono::seconds(mSettings.idleSeconds);
        Advance(c);  // a request sent before the answer came may be here already
    }
    if (Exists(fd) && c.readable) {
        Receive(c);
    }
}

void HttpFront::Loop::Close(Connection& c) {
    const int fd = c.fd;
    epoll_ctl(mEpoll, EPOLL_CTL_DEL, fd, nullptr);
    close(fd);
    if (const auto count = mPerAddress.find(c.peer); count != mPerAddress.end() && --count->second == 0) {
        mPerAddress.erase(count);
    }
    mConnections.erase(fd);
    --mFront.mOpen;
    if (mConnections.size() < mMaxConnections && Clock::now() >= mListenAgainAt) {
        Listen(true);
    }
}

void HttpFront::Loop::Sweep() {
    const auto now = Clock::now();
    if (!mListening && now >= mListenAgainAt && mConnections.size() < mMaxConnections) {
        Listen(true);
    }
    std::vector<int> late;
    for (const auto& [fd, c] : mConnections) {
        if (c.phase != Connection::Phase::BUSY && now > c.deadline) {
            late.push_back(fd);
        }
    }
    for (const int fd : late) {
        auto& c = mConnections.at(fd);
        if (c.phase == Connection::Phase::READING) {
            ++mFront.mTimedOut;
            Refuse(c, 408, "the request did not arrive in time");
            continue;
        }
        if (c.phase == Connection::Phase::WRITING) {
            ++mFront.mTimedOut;
        }
        Close(c);
    }
}

void HttpFront::Loop::BeginStop() {
    mStopBegun = true;
    mStopBy = Clock::now() + STOP_WAIT;
    epoll_ctl(mEpoll, EPOLL_CTL_DEL, mFront.mListener, nullptr);
    close(mFront.mListener);  // new clients are refused at once rather than left waiting
    mFront.mListener = -1;
    std::vector<int> waiting;
    for (auto& [fd, c] : mConnections) {
        c.closeAfterWrite = true;
        if (c.phase != Connection::Phase::BUSY && c.phase != Connection::Phase::WRITING) {
            waiting.push_back(fd);
        }
    }
    for (const int fd : waiting) {
        Close(mConnections.at(fd));
    }
}

HttpFront::HttpFront(FrontSettings settings, Handler handler, RefusalLog refusals)
    : mSettings(std::move(settings)),
      mHandler(std::move(handler)),
      mRefusals(std::move(refusals)),
      mWake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

HttpFront::~HttpFront() {
    if (mListener >= 0) {
        close(mListener);
    }
    close(mWake);
}

int HttpFront::Bind(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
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
    const auto allowed =
        files.rlim_cur > DESCRIPTORS_KEPT * 2 ? files.rlim_cur - DESCRIPTORS_KEPT : DESCRIPTORS_KEPT;
    Loop loop(*this, std::min<std::size_t>(mSettings.maxConnections, allowed));
    loop.Run();
}

void HttpFront::Stop() {
    mStopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = write(mWake, &one, sizeof one);
}

FrontFigures HttpFront::Figures() const {
    FrontFigures figures;
    figures.openConnections = mOpen;
    figures.acceptedConnections = mAccepted;
    figures.refusedForAddress = mRefusedForAddress;
    figures.timedOut = mTimedOut;
    figures.busyRequests = mBusy;
    return figures;
}

std::size_t RaiseOpenFileLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) {
        return 1024;
    }
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max == RLIM_INFINITY ? (1u << 20) : files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    return static_cast<std::size_t>(files.rlim_cur);
}

}  // namespace Server
