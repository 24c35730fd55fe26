#pragma once

#include <string>

namespace ServerTest {

// A plain TCP connection to a local server, for requests no HTTP library would
// send: cut short, sent byte by byte, from another loopback address.
class RawClient {
public:
    // Connects to 127.0.0.1:port from `source` (any address of 127.0.0.0/8).
    explicit RawClient(int port, const std::string& source = "127.0.0.1");
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return mFd >= 0; }
    bool Send(const std::string& bytes) const;
    // One whole answer (its head, and a body of its Content-Length), or what came
    // before the server closed or `seconds` passed.
    std::string ReadAnswer(int seconds = 30);
    // True when the server has closed the connection (read gives end of file)
    // within `seconds`; whatever it sent before is dropped.
    bool ClosedWithin(int seconds);

private:
    int mFd = -1;
    std::string mPending;  // read past the answer before
};

}  // namespace ServerTest
