/*
 * Speaks over a bare socket, so that a test decides which bytes go out and when. mFd is -1 when
 * the connection could not be made, and the other methods then give up at once. ReadAnswer cuts
 * one answer from the stream by AnswerSize and keeps the surplus in mPending for its next call;
 * ClosedWithin reads the socket directly and ignores that surplus.
 */
#include "tests/server/RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace ServerTest {

namespace {

using Clock = std::chrono::steady_clock;

// The size of the answer at the start of `text`, or 0 while it is not all there.
std::size_t AnswerSize(const std::string& text) {
    const auto end = text.find("\r\n\r\n");
    if (end == std::string::npos) {
        return 0;
    }
    std::size_t length = 0;
    const auto head = text.substr(0, end);
    for (const char* name : {"\r\nContent-Length: ", "\r\ncontent-length: "}) {
        if (const auto at = head.find(name); at != std::string::npos) {
            length = std::strtoull(head.c_str() + at + std::char_traits<char>::length(name), nullptr, 10);
        }
    }
    // For "HTTP/1.1 200 OK", "Content-Length: 5" and the body "hello" the head is 34 bytes, so the
    // size is 34 + 4 + 5 = 43; with 42 bytes read the result is still 0. Without a length header
    // the answer ends at the blank line.
    const auto size = end + 4 + length;
    return text.size() >= size ? size : 0;
}

}  // namespace

RawClient::RawClient(int port, const std::string& source) {
    mFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mFd < 0) {
        return;
    }
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // The bind picks the address the server sees; its port stays 0, so the kernel chooses a free
    // one.
    if (bind(mFd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(mFd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(mFd);
        mFd = -1;
    }
}

RawClient::~RawClient() {
    if (mFd >= 0) {
        close(mFd);
    }
}

bool RawClient::Send(const std::string& bytes) const {
    std::size_t sent = 0;
    while (mFd >= 0 && sent < bytes.size()) {
        // One send may take part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the test program.
        const auto n = send(mFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return mFd >= 0;
}

std::string RawClient::ReadAnswer(int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    std::string text = std::move(mPending);
    mPending.clear();
    while (mFd >= 0 && AnswerSize(text) == 0) {
        // Worked out anew each round, so that bytes trickling in cannot stretch the total wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd wait{mFd, POLLIN, 0};
        if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0) {
            break;
        }
        char buffer[65536];
        const auto n = recv(mFd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (const auto size = AnswerSize(text); size != 0) {
        mPending = text.substr(size);
        text.resize(size);
    }
    return text;
}

bool RawClient::ClosedWithin(int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (mFd >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd wait{mFd, POLLIN, 0};
        if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0) {
            return false;
        }
        char buffer[4096];
        const auto n = recv(mFd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return true;
        }
    }
    return false;
}

}  // namespace ServerTest
