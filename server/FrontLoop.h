#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/HttpFront.h"
#include "server/RequestThreads.h"

namespace Server {

namespace Front {

using Clock = std::chrono::steady_clock;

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

// An answer back from a request thread.
struct Done {
    int fd = -1;
    FrontAnswer answer;
    std::size_t sent = 0;  // what the request thread sent of it itself
    bool failed = false;   // the connection failed while it sent
};

}  // namespace Front

// The accepting and reading thread's state; lives for one Run. Connections are
// watched edge-triggered for reading and writing at once, so that no request
// costs a change of what is watched: `readable` remembers that bytes wait.
class HttpFront::Loop {
public:
    Loop(HttpFront& front, std::size_t maxConnections);
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    void Run();

private:
    void Watch(int fd, std::uint32_t events) const;
    void Listen(bool on);
    void Accept();
    void Receive(Front::Connection& c);
    void Advance(Front::Connection& c);
    void Dispatch(Front::Connection& c, std::size_t size);
    void Refuse(Front::Connection& c, int status, const std::string& reason);
    void Flush(Front::Connection& c);
    void Answered(Front::Done done);
    void Close(Front::Connection& c);
    void Sweep();
    void BeginStop();
    bool Capped(const std::string& address) const;
    bool Exists(int fd) const { return mConnections.count(fd) != 0; }

    HttpFront& mFront;
    const FrontSettings& mSettings;
    const std::size_t mMaxConnections;
    const int mEpoll;
    std::unordered_map<int, Front::Connection> mConnections;
    std::unordered_map<std::string, std::size_t> mPerAddress;
    bool mListening = false;
    Front::Clock::time_point mListenAgainAt;
    bool mStopBegun = false;
    Front::Clock::time_point mStopBy;

    std::mutex mDoneMutex;
    std::vector<Front::Done> mDone;
    RequestThreads mThreads;  // last: its threads are joined before the rest goes
};

}  // namespace Server
