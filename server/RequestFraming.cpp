/*
 * Finds the end of one request in a growing buffer and turns away requests whose size or encoding
 * is not taken. FrameRequest keeps nothing between calls: it reads the head afresh from the first
 * byte, so the caller passes the whole buffer again after more bytes arrive. RequestLineOf works
 * on its own and copes with a partial or malformed request line.
 */
#include "server/RequestFraming.h"

#include <algorithm>
#include <cctype>

namespace Server {

namespace {

constexpr std::string_view HEAD_END = "\r\n\r\n";
constexpr std::size_t LENGTH_DIGITS = 15;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Starts from a fresh frame, so sizes measured before the refusal are dropped and stay 0.
RequestFrame Refused(int status, std::string reason) {
    RequestFrame frame;
    frame.state = RequestFrame::State::REFUSED;
    frame.status = status;
    frame.reason = std::move(reason);
    return frame;
}

}  // namespace

RequestFrame FrameRequest(std::string_view bytes, std::size_t headLimit, std::size_t bodyLimit) {
    const auto end = bytes.find(HEAD_END);
    if (end == std::string_view::npos) {
        // Refusing here, before the blank line has come, stops an endless head from growing the
        // buffer; the second check below catches a long head that arrived complete.
        if (bytes.size() > headLimit) {
            return Refused(431, "the request's head is longer than " + std::to_string(headLimit) + " bytes");
        }
        return {};
    }
    RequestFrame frame;
    frame.headSize = end + HEAD_END.size();
    if (frame.headSize > headLimit) {
        return Refused(431, "the request's head is longer than " + std::to_string(headLimit) + " bytes");
    }
    bool haveLength = false;
    std::string_view lines = bytes.substr(0, end);
    lines.remove_prefix(std::min(lines.size(), lines.find("\r\n") + 2));  // past the request line
    while (!lines.empty()) {
        // The last header has no line break left, since the cut at the blank line took it; the two
        // minimums then empty the view and end the loop.
        const auto lineEnd = std::min(lines.find("\r\n"), lines.size());
        const std::string_view line = lines.substr(0, lineEnd);
        lines.remove_prefix(std::min(lines.size(), lineEnd + 2));
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;  // not a header; the request's own reader judges it
        }
        const auto name = line.substr(0, colon);
        const auto value = Trimmed(line.substr(colon + 1));
        if (SameName(name, "Content-Length")) {
            // Fifteen digits at most keep stoull from throwing and leave room to add the head size
            // in 64 bits. Signs, inner spaces and lists such as "5, 5" fail the digit test.
            if (value.empty() || value.size() > LENGTH_DIGITS ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                return Refused(400, "Content-Length is not a number");
            }
            const auto length = std::stoull(std::string(value));
            // A repeated header with the same value is accepted; with 5 and 7 the end of the body
            // would be ambiguous.
            if (haveLength && length != frame.bodySize) {
                return Refused(400, "two different Content-Length headers");
            }
            haveLength = true;
            frame.bodySize = length;
        } else if (SameName(name, "Transfer-Encoding")) {
            return Refused(411, "send the body with a Content-Length, not in chunks");
        } else if (SameName(name, "Content-Encoding") && !SameName(value, "identity")) {
            return Refused(415, "request bodies are taken uncompressed only");
        } else if (SameName(name, "Expect") && SameName(value, "100-continue")) {
            frame.expectsContinue = true;
        }
    }
    // Judged from the announced length, so an oversized body is refused before it has been
    // received.
    if (frame.bodySize > bodyLimit) {
        return Refused(413, "the request body is larger than " + std::to_string(bodyLimit) + " bytes");
    }
    // With a head of 80 bytes and a length of 20, 99 bytes are INCOMPLETE and 130 are COMPLETE
    // with size 100; the other 30 are left to the caller. Without a Content-Length the body is
    // empty.
    frame.size = frame.headSize + frame.bodySize;
    frame.state =
        bytes.size() >= frame.size ? RequestFrame::State::COMPLETE : RequestFrame::State::INCOMPLETE;
    return frame;
}

void RequestLineOf(std::string_view bytes, std::string& method, std::string& path) {
    const auto lineEnd = std::min(bytes.find("\r\n"), bytes.size());
    const auto line = bytes.substr(0, std::min<std::size_t>(lineEnd, 2048));
    const auto space = line.find(' ');
    method = space == std::string_view::npos || space == 0 ? "-" : std::string(line.substr(0, space));
    if (space == std::string_view::npos) {
        path = "-";
        return;
    }
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so six characters are taken and the
    // path is "/a". Without a second space the count is huge and substr stops at the line's end.
    const auto target = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
    const auto query = target.find('?');
    path = target.empty() ? "-" : std::string(target.substr(0, query));
}

}  // namespace Server
