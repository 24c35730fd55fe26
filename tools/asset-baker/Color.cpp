/*
 * Builds colours from palette numbers, blends and scales them, and wraps them as paints that the
 * canvas asks for a colour point by point.
 */
#include "tools/asset-baker/Color.h"

#include <algorithm>

namespace Tools {

Color Hex(std::uint32_t rgb, float alpha) {
    auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
    return {channel(16), channel(8), channel(0), alpha};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(Color c, float factor) {
    // Capped at 1 per channel: 0.9 scaled by 1.28 would be 1.152.
    return {std::min(c.r * factor, 1.0f), std::min(c.g * factor, 1.0f), std::min(c.b * factor, 1.0f), c.a};
}

Color WithAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

Paint Solid(Color c) {
    return [c](float, float) { return c; };
}

// The two heights must differ, since their distance is a divisor. A quarter of the way down, t =
// 0.25 eases to 0.0625 * 2.5, about 0.16.
Paint VerticalGradient(Color top, Color bottom, float y0, float y1) {
    return [=](float, float y) {
        const float t = std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f);
        return Mix(top, bottom, t * t * (3.0f - 2.0f * t));
    };
}

}  // namespace Tools
