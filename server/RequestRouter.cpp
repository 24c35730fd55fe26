#include "server/RequestRouter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace Server {

namespace {

thread_local std::chrono::steady_clock::time_point tStart;

// A stream over the request's bytes whose writes collect the answer.
class ExchangeStream : public httplib::Stream {
public:
    ExchangeStream(const FrontRequest& request, std::string& answer) : mRequest(request), mAnswer(answer) {}

    bool is_readable() const override { return mRead < mRequest.bytes.size(); }
    bool is_writable() const override { return true; }

    ssize_t read(char* ptr, size_t size) override {
        const auto n = std::min(size, mRequest.bytes.size() - mRead);
        std::memcpy(ptr, mRequest.bytes.data() + mRead, n);
        mRead += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        // The front has told the client to go on with its body already (or the
        // body was here before it could ask): the library's own 100 Continue is
        // not sent a second time.
        constexpr std::string_view INTERIM = "HTTP/1.1 100 ";
        if (mAnswer.empty() && std::string_view(ptr, size).substr(0, INTERIM.size()) == INTERIM) {
            return static_cast<ssize_t>(size);
        }
        mAnswer.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = mRequest.peerAddress;
        port = mRequest.peerPort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = mRequest.localAddress;
        port = mRequest.localPort;
    }
    // No descriptor: the front owns the connection.
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    const FrontRequest& mRequest;
    std::string& mAnswer;
    std::size_t mRead = 0;
};

}  // namespace

// The library sends an answer's streamed body only while its listening socket
// is open (it takes a closed one for a server shutting down); this one never
// listens, so a descriptor of its own stands for that socket.
RequestRouter::RequestRouter() {
    svr_sock_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
}

RequestRouter::~RequestRouter() {
    if (svr_sock_ != INVALID_SOCKET) {
        close(svr_sock_);
    }
}

FrontAnswer RequestRouter::Serve(const FrontRequest& request) {
    tStart = std::chrono::steady_clock::now();
    FrontAnswer answer;
    ExchangeStream stream(request, answer.bytes);
    bool clientCloses = false;
    const bool written = process_request(stream, request.lastOnConnection, clientCloses, nullptr);
    answer.close = !written || clientCloses || request.lastOnConnection;
    return answer;
}

std::chrono::steady_clock::time_point RequestRouter::StartOfThisRequest() {
    return tStart;
}

}  // namespace Server
