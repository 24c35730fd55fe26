/*
 * Decides from a file's name alone how it is sent: its media type, whether compressing it pays,
 * and whether browsers may keep it for good. WebRootFiles::Answer asks KindOfWebFile before it
 * looks for the file, so a name without a kind gets a 404 with no disk access, and asks
 * IsHashedName when it picks the Cache-Control header. Nothing here keeps state that changes, so
 * threads may call both at once.
 */
#include "server/WebFileKinds.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Server {

namespace {

struct NamedKind {
    std::string_view extension;
    WebFileKind kind;
};

// Extensions stand in lower case, since the lookup lowers the file's side alone. The size must
// equal the number of rows: a spare element would have an empty extension and a null media type,
// and a name ending in a dot would match it.
constexpr std::array<NamedKind, 22> KINDS = {{
    {"html", {"text/html; charset=utf-8", true}},
    {"js", {"text/javascript; charset=utf-8", true}},
    {"mjs", {"text/javascript; charset=utf-8", true}},
    {"css", {"text/css; charset=utf-8", true}},
    {"json", {"application/json", true}},
    {"webmanifest", {"application/manifest+json", true}},
    {"wasm", {"application/wasm", true}},
    {"data", {"application/octet-stream", true}},  // Emscripten's packed files
    {"bin", {"application/octet-stream", true}},
    {"svg", {"image/svg+xml", true}},
    {"ico", {"image/x-icon", true}},
    {"png", {"image/png", false}},
    {"webp", {"image/webp", false}},
    {"jpg", {"image/jpeg", false}},
    {"jpeg", {"image/jpeg", false}},
    {"gif", {"image/gif", false}},
    {"ttf", {"font/ttf", true}},
    {"otf", {"font/otf", true}},
    {"woff", {"font/woff", false}},
    {"woff2", {"font/woff2", false}},
    {"wav", {"audio/wav", true}},
    {"ogg", {"audio/ogg", false}},
}};

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

}  // namespace

std::optional<WebFileKind> KindOfWebFile(const std::string& name) {
    const auto dot = name.rfind('.');
    // A name such as ".html" is all extension and gets no kind.
    if (dot == std::string::npos || dot == 0) {
        return std::nullopt;
    }
    const auto extension = Lowered(std::string_view(name).substr(dot + 1));
    for (const auto& named : KINDS) {
        if (named.extension == extension) {
            return named.kind;
        }
    }
    return std::nullopt;
}

bool IsHashedName(const std::string& name) {
    const auto extensionDot = name.rfind('.');
    if (extensionDot == std::string::npos || extensionDot == 0) {
        return false;
    }
    // Starting at extensionDot - 1 cannot wrap, as a dot at 0 has returned already. In
    // "pellmara.3f2a9c1e.wasm" the dots are at 8 and 17, so the hash is the 17 - 8 - 1 = 8
    // characters from 9.
    const auto hashDot = name.rfind('.', extensionDot - 1);
    if (hashDot == std::string::npos || hashDot == 0) {
        return false;
    }
    const std::string_view hash = std::string_view(name).substr(hashDot + 1, extensionDot - hashDot - 1);
    return hash.size() >= 8 && hash.size() <= 64 && std::all_of(hash.begin(), hash.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace Server
