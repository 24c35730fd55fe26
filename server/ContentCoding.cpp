#include "server/ContentCoding.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

namespace Server {

namespace {

// The first request of a file waits for its compression, so the strengths are
// those past which the bytes barely shrink while the time grows several times
// (web_files_bench on a 3.7 MB binary: gzip 6 in 144 ms, 9 in 434 ms for 1.4%
// less; brotli 5 in 117 ms, 9 in 447 ms for 2.6% less, 11 in 6.5 s for 19%
// less). Brotli 11 is for a ".br" file the build makes beside the original.
constexpr int GZIP_LEVEL = 6;
constexpr int GZIP_WINDOW_WITH_HEADER = 15 + 16;  // zlib's way of asking for the gzip wrapper
constexpr int GZIP_MEMORY_LEVEL = 8;
constexpr int BROTLI_QUALITY = 5;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameToken(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Whether an element's parameters leave its coding a weight above zero: none
// means 1, and "q=0", "q=0.0", "q=0.000" mean zero (a weight is 0 to 1 with at
// most three decimals, so any other digit than 0 makes it positive).
bool HasWeight(std::string_view parameters) {
    while (!parameters.empty()) {
        const auto semicolon = parameters.find(';');
        const auto parameter = Trimmed(parameters.substr(0, semicolon));
        if (parameter.size() > 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
            const auto value = parameter.substr(2);
            return std::any_of(value.begin(), value.end(), [](char c) { return c >= '1' && c <= '9'; });
        }
        parameters =
            semicolon == std::string_view::npos ? std::string_view() : parameters.substr(semicolon + 1);
    }
    return true;
}

std::string Gzipped(const std::string& data) {
    if (data.size() > UINT_MAX) {
        return {};
    }
    z_stream stream{};
    if (deflateInit2(&stream, GZIP_LEVEL, Z_DEFLATED, GZIP_WINDOW_WITH_HEADER, GZIP_MEMORY_LEVEL,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return finished ? out : std::string();
}

std::string Brotlied(const std::string& data) {
    std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
    if (size == 0) {
        return {};
    }
    std::string out(size, '\0');
    if (!BrotliEncoderCompress(BROTLI_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                               reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                               reinterpret_cast<std::uint8_t*>(out.data()))) {
        return {};
    }
    out.resize(size);
    return out;
}

}  // namespace

const char* CodingToken(ContentCoding coding) {
    switch (coding) {
        case ContentCoding::Brotli:
            return "br";
        case ContentCoding::Gzip:
            return "gzip";
        case ContentCoding::Identity:
            break;
    }
    return "";
}

bool Accepts(const std::string& acceptEncoding, ContentCoding coding) {
    if (coding == ContentCoding::Identity) {
        return true;
    }
    const std::string_view token = CodingToken(coding);
    bool named = false;
    bool byStar = false;
    std::string_view rest = acceptEncoding;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const auto element = rest.substr(0, comma);
        const auto semicolon = element.find(';');
        const auto name = Trimmed(element.substr(0, semicolon));
        const auto parameters =
            semicolon == std::string_view::npos ? std::string_view() : element.substr(semicolon + 1);
        if (SameToken(name, token)) {
            named = true;
            if (!HasWeight(parameters)) {
                return false;
            }
        } else if (name == "*") {
            byStar = HasWeight(parameters);
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return named || byStar;
}

std::string Compressed(ContentCoding coding, const std::string& data) {
    switch (coding) {
        case ContentCoding::Brotli:
            return Brotlied(data);
        case ContentCoding::Gzip:
            return Gzipped(data);
        case ContentCoding::Identity:
            break;
    }
    return data;
}

}  // namespace Server
