/*
 * Estimates text width without a font: counts UTF-8 code points, not bytes, and scales by size, so
 * bold changes nothing.
 */
#include "platform/text/TextMeasurer.h"

namespace platform {

float FixedWidthMeasurer::Width(std::string_view text, float fontSize, bool) const {
    return static_cast<float>(CodePointCount(text)) * fontSize * CHARACTER_WIDTH;
}

std::size_t FixedWidthMeasurer::CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        // "é" (C3 A9) counts once: A9 masks to 0x80.
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) {  // not a continuation byte
            ++count;
        }
    }
    return count;
}

}  // namespace platform
