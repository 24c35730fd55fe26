/*
 * Decodes form text in one pass from left to right; decoded bytes are never read again, so "%2B"
 * gives a plus sign and not a space.
 */
#include "common/core/FormEscapes.h"

namespace Game {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<std::string> FormUnescaped(std::string_view text, MalformedEscape malformed) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
            continue;
        }
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        // Both digits must lie inside the text, so a "%" among the last two characters is
        // malformed. "%4a" gives 4 * 16 + 10 = 74, the letter J.
        const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (high >= 0 && low >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (malformed == MalformedEscape::KEEP) {
            // Only the "%" is kept here; what follows is decoded as usual, so "%+" becomes "% ".
            out.push_back(c);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace Game
