#pragma once

#include <string_view>

namespace Server {

// Text the backend may store: well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF) without a NUL. PostgreSQL refuses
// anything else in a text column, and the C interfaces of both databases end a
// text at its first NUL, so a field that is not such text is refused wherever
// it arrives and both stores keep the same.
bool IsStoredText(std::string_view text);

}  // namespace Server
