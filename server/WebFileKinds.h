#pragma once

#include <optional>
#include <string>

namespace Server {

// What a file of the web build is, told by its name alone.
struct WebFileKind {
    const char* mediaType;
    bool compressible;  // false for formats that are compressed already (PNG, WebP, WOFF2, …)
};

// The kind of a file by its extension, or none for a file the web game has no
// use for (those are not served: a build folder holds more than the game).
std::optional<WebFileKind> KindOfWebFile(const std::string& name);

// A name that carries its content's hash ("pellmara.3f2a9c1e.wasm": a part of 8
// to 64 lower-case hexadecimal digits just before the extension) never changes
// its content, so browsers may keep it for good.
bool IsHashedName(const std::string& name);

}  // namespace Server
