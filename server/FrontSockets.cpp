/*
 * Builds the front's own refusal answers, turns socket addresses into text and sends without
 * waiting. The functions keep no state, so both the loop and the request threads can call them;
 * SendSome reports progress and leaves it to the caller to keep the offset.
 */
#include "server/FrontSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cerrno>
#include <nlohmann/json.hpp>

namespace Server {

namespace {

// A status without a case gets the text of 500, so a new refusal status needs a case here.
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

}  // namespace

std::string FrontRefusal(int status, const std::string& reason) {
    // Built before the head, which states its size in bytes. dump() throws on text that isn't
    // UTF-8, so the reason has to be valid.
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

// An address of another family gives empty text and port 0.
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
    // "::ffff:" is seven characters. Cutting it makes an IPv4 client count as the same address
    // whichever kind of socket took it.
    if (result.rfind("::ffff:", 0) == 0 && result.find('.') != std::string::npos) {
        result.erase(0, 7);
    }
    return result;
}

long SendSome(int fd, const std::string& bytes, std::size_t from) {
    std::size_t sent = from;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a signal that
        // would end the process.
        const auto n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The result counts this call's bytes, not the offset: from 100, with 150 taken before
            // the socket is full, it returns 150.
            return errno == EAGAIN || errno == EWOULDBLOCK ? static_cast<long>(sent - from) : -1;
        }
        sent += static_cast<std::size_t>(n);
    }
    return static_cast<long>(sent - from);
}

}  // namespace Server
