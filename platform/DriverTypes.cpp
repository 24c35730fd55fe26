/*
 * Turns colour text into a Color, or none when the text is not understood. Parse looks at the
 * first character: after '#' only hex digits are tried, through HexDigit, and anything else is
 * looked up in a small table of names. Neither route falls back to the other.
 */
#include "platform/DriverTypes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace platform {

namespace {

// Names must be lower case, since Parse lowers only the given text. Keep the count equal to the
// rows: a spare slot would have an empty name and match empty text.
constexpr std::array<std::pair<std::string_view, Color>, 12> NAMED_COLORS{{
    {"white", Color::FromBytes(255, 255, 255)},
    {"black", Color::FromBytes(0, 0, 0)},
    {"red", Color::FromBytes(255, 0, 0)},
    {"green", Color::FromBytes(0, 255, 0)},
    {"blue", Color::FromBytes(0, 0, 255)},
    {"yellow", Color::FromBytes(255, 255, 0)},
    {"orange", Color::FromBytes(255, 165, 0)},
    {"purple", Color::FromBytes(160, 32, 240)},
    {"grey", Color::FromBytes(128, 128, 128)},
    {"gray", Color::FromBytes(128, 128, 128)},
    {"clear", Color::FromBytes(0, 0, 0, 0.0f)},
    {"transparent", Color::FromBytes(0, 0, 0, 0.0f)},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // The cast matters: tolower is undefined for negative char values.
    const int lower = std::tolower(static_cast<unsigned char>(c));
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        // An even, checked length keeps the pair reads below inside the text.
        if (hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        // Alpha starts at 255, so six digits give an opaque colour.
        std::array<int, 4> bytes{0, 0, 0, 255};
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            const int high = HexDigit(hex[2 * i]);
            const int low = HexDigit(hex[2 * i + 1]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // "80" gives 8 * 16 + 0 = 128.
            bytes[i] = high * 16 + low;
        }
        return FromBytes(bytes[0], bytes[1], bytes[2], static_cast<float>(bytes[3]) / 255.0f);
    }
    for (const auto& [name, color] : NAMED_COLORS) {
        // Sizes are compared first because std::equal reads as many characters of text as name
        // has.
        if (name.size() == text.size() &&
            std::equal(name.begin(), name.end(), text.begin(), [](char known, char given) {
                return known == std::tolower(static_cast<unsigned char>(given));
            })) {
            return color;
        }
    }
    return std::nullopt;
}

}  // namespace platform
