/*
 * Serves HTTP connections from one epoll thread and leaves the handling of requests to a pool of
 * threads. Bytes go from Receive into `in`, Advance frames them, Dispatch hands a whole request
 * over, and the answer returns through mDone and the wake descriptor to Answered and Flush. The
 * loop thread alone touches mConnections; a request thread gets a copy of the bytes and the
 * descriptor. Close destroys the Connection, so code that goes on after a call that may close
 * keeps the fd and asks Exists first.
 */
#include "server/FrontLoop.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/core/ActionExtension.h"
#include "server/FrontSockets.h"
#include "server/RequestFraming.h"

namespace Server {

using Front::Clock;
using Front::Connection;
using Front::Done;

namespace {

constexpr auto SWEEP_EVERY = std::chrono::milliseconds(100);
constexpr auto LINGER_TIME = std::chrono::seconds(2);
constexpr auto STOP_WAIT = std::chrono::seconds(10);
constexpr auto ACCEPT_PAUSE = std::chrono::milliseconds(100);
// Also the most buffer capacity that an emptied `in` may keep after a request is taken from it.
constexpr std::size_t RECEIVE_CHUNK = 64 * 1024;
constexpr std::string_view CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";
// Registers a descriptor without asking for events, which lets the listener be paused without
// removing it.
constexpr std::uint32_t NOTHING = 0;

}  // namespace

HttpFront::Loop::Loop(HttpFront& front, std::size_t maxConnections)
    : mFront(front),
      mSettings(front.mSettings),
      mMaxConnections(maxConnections),
      mEpoll(epoll_create1(EPOLL_CLOEXEC)),
      mThreads(std::max<std::size_t>(1, front.mSettings.threads)) {}

HttpFront::Loop::~Loop() {
    for (auto& [fd, connection] : mConnections) {
        close(fd);
    }
    close(mEpoll);
}

// Adds a descriptor to epoll; changing one that is already there is a different operation, as in
// Listen.
void HttpFront::Loop::Watch(int fd, std::uint32_t events) const {
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    epoll_ctl(mEpoll, EPOLL_CTL_ADD, fd, &event);
}

void HttpFront::Loop::Run() {
    Watch(mFront.mWake, EPOLLIN);
    // Registered first, because Listen modifies an existing entry. mListening starts as false, so
    // the call below does switch it on.
    Watch(mFront.mListener, NOTHING);
    Listen(true);
    auto lastSweep = Clock::now();
    std::vector<epoll_event> events(256);
    for (;;) {
        // The 100 ms limit keeps deadlines and the stop checked when no event comes. A failed wait
        // returns -1 and the event loop below is skipped.
        const int count = epoll_wait(mEpoll, events.data(), static_cast<int>(events.size()), 100);
        for (int i = 0; i < count; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            const auto what = events[static_cast<std::size_t>(i)].events;
            if (fd == mFront.mWake) {
                std::uint64_t ignored = 0;
                // The read resets the counter; the descriptor is watched level-triggered, so an
                // unread one would end every wait at once.
                [[maybe_unused]] const auto n = read(mFront.mWake, &ignored, sizeof ignored);
                continue;
            }
            if (fd == mFront.mListener) {
                Accept();
                continue;
            }
            // An earlier event of the same batch may have closed this connection.
            const auto found = mConnections.find(fd);
            if (found == mConnections.end()) {
                continue;
            }
            auto& c = found->second;
            if ((what & (EPOLLERR | EPOLLHUP)) != 0) {
                // A request thread may still send on this descriptor. Closing it now would free
                // the number for a new client, who could then get the answer.
                if (c.phase == Connection::Phase::BUSY) {
                    c.peerGone = true;  // closed once its answer is back
                } else {
                    Close(c);
                }
                continue;
            }
            // A client that only stopped sending counts as readable too: the end of its stream is
            // found by recv, after a pending answer has been written.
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
            // Taking the whole list keeps the lock short and leaves mDone empty, which makes the
            // next request thread wake the loop again.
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

// Pauses or resumes accepting. Once the stop has begun the listener is closed, so calls from Close
// and Sweep must do nothing.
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

// A limit of 0 turns the cap off for everyone; the listed addresses are exempt from it.
bool HttpFront::Loop::Capped(const std::string& address) const {
    return mSettings.connectionsPerAddress != 0 &&
           std::find(mSettings.uncapped.begin(), mSettings.uncapped.end(), address) ==
               mSettings.uncapped.end();
}

void HttpFront::Loop::Accept() {
    // At most 256 clients a round, so that open connections get their turn. The listener is
    // level-triggered, so those still waiting are reported again.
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
            // Out of descriptors or memory, the waiting client would be reported again at once and
            // the loop would spin. Close or Sweep resumes accepting once the pause is over.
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
        // With a limit of 20 the twenty-first open connection is refused. It never enters
        // mConnections or the count, so Close has nothing to undo for it.
        if (Capped(c.peer) && mPerAddress[c.peer] >= mSettings.connectionsPerAddress) {
            ++mFront.mRefusedForAddress;
            const auto refusal = FrontRefusal(503, "too many connections from one address");
            [[maybe_unused]] const auto n = send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL);
            close(fd);
            Game::ActionExtension::Run(mFront.mRefusals, 503, "-", "-");
            continue;
        }
        // Counted for exempt addresses too, which matches the decrement in Close.
        ++mPerAddress[c.peer];
        c.deadline = Clock::now() + std::chrono::seconds(mSettings.idleSeconds);
        // Edge-triggered events come once per change, so reading has to go on until the socket is
        // empty and writing until it is full.
        Watch(fd, EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET);
        auto& added = mConnections.emplace(fd, std::move(c)).first->second;
        ++mFront.mOpen;
        Receive(added);  // a request sent with the connection is here already
    }
}

// Reads until the socket is empty, the connection closes or a request is handed over. Input that
// arrives while an answer is pending stays in the socket, so a client can't pile up requests in
// memory.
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
            // Cleared only here, where the socket is known to be empty; a new edge sets it again.
            c.readable = false;
            return;
        }
        if (discarding) {
            continue;
        }
        // Advance may refuse or close, or make the connection busy; the next round looks at the
        // phase afresh.
        c.in.append(buffer, static_cast<std::size_t>(n));
        Advance(c);
        if (!Exists(fd)) {
            return;
        }
    }
}

// Frames what has arrived and acts on it: refuse, dispatch, send a 100 Continue, or wait for more.
void HttpFront::Loop::Advance(Connection& c) {
    if ((c.phase != Connection::Phase::READING && c.phase != Connection::Phase::IDLE) || c.in.empty()) {
        return;
    }
    if (c.phase == Connection::Phase::IDLE) {
        c.phase = Connection::Phase::READING;
        // Set once, at the first byte, so a client that sends its head drop by drop gains no time.
        c.deadline = Clock::now() + std::chrono::seconds(mSettings.headSeconds);
    }
    const auto frame = FrameRequest(c.in, mSettings.headLimit, mSettings.bodyLimit);
    if (frame.state == RequestFrame::State::REFUSED) {
        Refuse(c, frame.status, frame.reason);
        return;
    }
    // The body's time grows with its announced size: with bodySeconds 10 and 10,000 bytes a
    // second, 1,000,000 bytes get 10 + 100 = 110 seconds. The minimum of 1 prevents a division by
    // zero.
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
    // What follows the request stays in `in`; Flush has Advance look at it once this answer is
    // out, which keeps answers in order.
    c.in.erase(0, size);
    if (c.in.empty() && c.in.capacity() > RECEIVE_CHUNK) {
        std::string().swap(c.in);  // an idle connection keeps no room for a large body
    }
    request.peerAddress = c.peer;
    request.peerPort = c.peerPort;
    request.localAddress = c.local;
    request.localPort = c.localPort;
    // With a limit of 100 the hundredth request is marked as the last. The mark informs the
    // handler; the connection closes when the answer says so or the front is stopping.
    request.lastOnConnection = ++c.requests >= mSettings.requestsPerConnection || mFront.mStopping;
    c.phase = Connection::Phase::BUSY;
    c.headTimed = false;
    c.continueSent = false;
    ++mFront.mBusy;
    const int fd = c.fd;
    // An unsent rest of a 100 Continue must go out before the answer, so then the loop sends both.
    // With `out` empty, the two threads never write at the same time.
    const bool sendsItself = c.out.empty();
    mThreads.Add([this, fd, sendsItself, request = std::move(request)]() mutable {
        Done done;
        done.fd = fd;
        // A handler's exception becomes a 500 answer, so the connection still gets a Done and
        // doesn't stay BUSY.
        try {
            done.answer = mFront.mHandler(std::move(request));
        } catch (const std::exception&) {
            done.answer.bytes = FrontRefusal(500, "the backend failed on this request");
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
            // Read under the lock that the loop swaps under, so an answer added to an empty list
            // always brings a wake-up.
            first = mDone.empty();
            mDone.push_back(std::move(done));
        }
        if (first) {  // otherwise the loop is woken already and takes all of them
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto n = write(mFront.mWake, &one, sizeof one);
        }
    });
}

// Answers without a request thread and ends the connection. Sweep uses it too, for requests that
// came too slowly.
void HttpFront::Loop::Refuse(Connection& c, int status, const std::string& reason) {
    if (mFront.mRefusals) {
        std::string method;
        std::string path;
        // The request line is taken from `in` before the clear below drops it.
        RequestLineOf(c.in, method, path);
        mFront.mRefusals(status, method, path);
    }
    c.in.clear();
    // Appended, because part of a 100 Continue may still be waiting in `out`.
    c.out += FrontRefusal(status, reason);
    c.closeAfterWrite = true;
    c.phase = Connection::Phase::WRITING;
    c.deadline = Clock::now() + std::chrono::seconds(mSettings.bodySeconds);
    Flush(c);
}

void HttpFront::Loop::Answered(Done done) {
    // Done before the lookup, so the count of busy requests falls even if the connection is no
    // longer there.
    --mFront.mBusy;
    const auto found = mConnections.find(done.fd);
    if (found == mConnections.end()) {
        return;
    }
    auto& c = found->second;
    // The close put off while the request thread held the descriptor happens now.
    if (c.peerGone || done.failed) {
        Close(c);
        return;
    }
    // If the thread sent 300 of 1,000 bytes, the other 700 are queued. If it sent them all, Flush
    // finds nothing to send and just moves the connection on.
    if (done.sent < done.answer.bytes.size()) {
        c.out.append(done.answer.bytes, done.sent, std::string::npos);
    }
    c.closeAfterWrite = c.closeAfterWrite || done.answer.close || mFront.mStopping;
    c.phase = Connection::Phase::WRITING;
    c.deadline = Clock::now() + std::chrono::seconds(mSettings.bodySeconds) +
                 std::chrono::seconds(c.out.size() / std::max<std::size_t>(1, mSettings.minBytesPerSecond));
    Flush(c);
}

// Sends what is queued and, once a whole answer is out, takes the connection to its next phase. It
// may close the connection or start its next request.
void HttpFront::Loop::Flush(Connection& c) {
    const auto sent = SendSome(c.fd, c.out, c.sent);
    if (sent < 0) {
        // While BUSY the descriptor has to stay open for the request thread; Answered deals with
        // the connection later.
        if (c.phase != Connection::Phase::BUSY) {
            Close(c);
        }
        return;
    }
    c.sent += static_cast<std::size_t>(sent);
    if (c.sent < c.out.size()) {
        return;  // the rest when the socket says it takes more
    }
    // A swap gives the memory back, which clear() need not do.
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
    // Bytes that came during the answer had their one edge already, so they are read now or not at
    // all.
    if (Exists(fd) && c.readable) {
        Receive(c);
    }
}

// Ends a connection and undoes its counts. The reference is dead after the erase, so the peer's
// address is used before it.
void HttpFront::Loop::Close(Connection& c) {
    const int fd = c.fd;
    epoll_ctl(mEpoll, EPOLL_CTL_DEL, fd, nullptr);
    close(fd);
    // An entry that falls to zero is removed, or the map would grow with each new address.
    if (const auto count = mPerAddress.find(c.peer); count != mPerAddress.end() && --count->second == 0) {
        mPerAddress.erase(count);
    }
    mConnections.erase(fd);
    --mFront.mOpen;
    // A free place resumes accepting, unless the pause after a shortage still runs.
    if (mConnections.size() < mMaxConnections && Clock::now() >= mListenAgainAt) {
        Listen(true);
    }
}

void HttpFront::Loop::Sweep() {
    const auto now = Clock::now();
    if (!mListening && now >= mListenAgainAt && mConnections.size() < mMaxConnections) {
        Listen(true);
    }
    // Collected first, because Refuse and Close can erase from the map being walked.
    std::vector<int> late;
    for (const auto& [fd, c] : mConnections) {
        // A busy connection has no deadline here: its time is the handler's.
        if (c.phase != Connection::Phase::BUSY && now > c.deadline) {
            late.push_back(fd);
        }
    }
    for (const int fd : late) {
        auto& c = mConnections.at(fd);
        // A half-arrived request gets a 408 and a new deadline for sending it. Idle and lingering
        // connections just close and don't count as timed out.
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
    // Set before any Close below, which would otherwise try to resume a listener that is gone.
    mStopBegun = true;
    mStopBy = Clock::now() + STOP_WAIT;
    epoll_ctl(mEpoll, EPOLL_CTL_DEL, mFront.mListener, nullptr);
    close(mFront.mListener);  // new clients are refused at once rather than left waiting
    // Keeps the destructor of HttpFront from closing the same number again.
    mFront.mListener = -1;
    std::vector<int> waiting;
    for (auto& [fd, c] : mConnections) {
        c.closeAfterWrite = true;
        // Busy and writing connections may finish their answer within STOP_WAIT; the others are
        // closed now, even with part of a request read.
        if (c.phase != Connection::Phase::BUSY && c.phase != Connection::Phase::WRITING) {
            waiting.push_back(fd);
        }
    }
    for (const int fd : waiting) {
        Close(mConnections.at(fd));
    }
}

}  // namespace Server
