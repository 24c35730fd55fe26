#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Server {

// Where one HTTP/1.1 request ends in the bytes received so far, read before
// the request is handed on whole: the head up to its blank line, and a body of
// exactly Content-Length bytes. Bodies in chunks are not taken (every client of
// the backend sends a length), nor compressed ones (a small body could grow to
// any size once inflated).
struct RequestFrame {
    enum class State {
        INCOMPLETE,  // more bytes are needed
        COMPLETE,    // one request: `size` bytes
        REFUSED,     // answer `status` and close
    };
    State state = State::INCOMPLETE;
    std::size_t headSize = 0;  // 0 until the head is complete
    std::size_t bodySize = 0;
    std::size_t size = 0;
    bool expectsContinue = false;  // the client waits for 100 Continue before its body
    int status = 0;
    std::string reason;
};

// Reads the start of `bytes`; heads longer than headLimit and bodies longer
// than bodyLimit are refused (431, 413).
RequestFrame FrameRequest(std::string_view bytes, std::size_t headLimit, std::size_t bodyLimit);

// The method and the path (without the query, which may carry secrets) of
// the request line at the start of `bytes`, or "-" for what is missing: for
// the access log of requests refused before they were read whole.
void RequestLineOf(std::string_view bytes, std::string& method, std::string& path);

}  // namespace Server
