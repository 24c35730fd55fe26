#include "platform/sdl/SdlTurnedCopy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {

namespace {

constexpr double DEGREES_TO_RADIANS = 3.14159265358979323846 / 180.0;
constexpr int FRACTION_BITS = 16;  // source coordinates in 16.16 fixed point
constexpr double ONE = 1 << FRACTION_BITS;

struct Channels {
    std::uint32_t a, r, g, b;
};

Channels Split(std::uint32_t pixel) {
    return {pixel >> 24, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF};
}

// x * y / 255 for bytes, rounded down as SDL's blitter rounds.
std::uint32_t Scale(std::uint32_t x, std::uint32_t y) {
    return x * y / 255;
}

// The source pixel, its colours and alpha modulated, blended over `*target`
// as SDL blends; the target is read only where the source lets it show.
template <bool Modulated>
void BlendInto(std::uint32_t source, std::uint32_t* target, const SDL_Color& mod) {
    Channels s = Split(source);
    if constexpr (Modulated) {
        s = {Scale(s.a, mod.a), Scale(s.r, mod.r), Scale(s.g, mod.g), Scale(s.b, mod.b)};
    }
    if (s.a == 255) {
        *target = 0xFF000000u | (s.r << 16) | (s.g << 8) | s.b;
        return;
    }
    if (s.a == 0) {
        return;
    }
    const Channels d = Split(*target);
    const std::uint32_t keep = 255 - s.a;
    const std::uint32_t a = std::min(s.a + Scale(d.a, keep), 255u);
    const std::uint32_t r = std::min(Scale(s.r, s.a) + Scale(d.r, keep), 255u);
    const std::uint32_t g = std::min(Scale(s.g, s.a) + Scale(d.g, keep), 255u);
    const std::uint32_t b = std::min(Scale(s.b, s.a) + Scale(d.b, keep), 255u);
    *target = (a << 24) | (r << 16) | (g << 8) | b;
}

// Between a pixel and its right, lower and lower right neighbours, (u, v)
// (16.16) measured from the first one's centre, interpolated as SDL's
// rotozoomer does; all four lie on the picture.
std::uint32_t Between(const PixelPicture& picture, std::int32_t u, std::int32_t v) {
    const std::uint32_t* p00 = picture.pixels +
                               static_cast<std::ptrdiff_t>(v >> FRACTION_BITS) * picture.width +
                               (u >> FRACTION_BITS);
    const std::uint32_t* p10 = p00 + picture.width;
    const std::int32_t ex = u & 0xFFFF;
    const std::int32_t ey = v & 0xFFFF;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto c00 = static_cast<std::int32_t>((p00[0] >> shift) & 0xFF);
        const auto c01 = static_cast<std::int32_t>((p00[1] >> shift) & 0xFF);
        const auto c10 = static_cast<std::int32_t>((p10[0] >> shift) & 0xFF);
        const auto c11 = static_cast<std::int32_t>((p10[1] >> shift) & 0xFF);
        const std::int32_t upper = ((((c01 - c00) * ex) >> FRACTION_BITS) + c00) & 0xFF;
        const std::int32_t lower = ((((c11 - c10) * ex) >> FRACTION_BITS) + c10) & 0xFF;
        const std::int32_t value = ((((lower - upper) * ey) >> FRACTION_BITS) + upper) & 0xFF;
        result |= static_cast<std::uint32_t>(value) << shift;
    }
    return result;
}

// `count` target pixels of a row, the source coordinates (16.16) starting at
// (u, v) and stepping by (du, dv), every one of them on the picture.
template <bool Smooth, bool Modulated>
void DrawRun(const PixelPicture& picture, std::uint32_t* target, int count, std::int32_t u, std::int32_t v,
             std::int32_t du, std::int32_t dv, const SDL_Color& mod) {
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        std::uint32_t source = 0;
        if constexpr (Smooth) {
            source = Between(picture, u, v);
        } else {
            source = picture.pixels[static_cast<std::ptrdiff_t>(v >> FRACTION_BITS) * picture.width +
                                    (u >> FRACTION_BITS)];
        }
        BlendInto<Modulated>(source, target + i, mod);
    }
}

using RunDrawer = void (*)(const PixelPicture&, std::uint32_t*, int, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t, const SDL_Color&);

RunDrawer DrawerFor(bool smooth, bool modulated) {
    if (smooth) {
        return modulated ? DrawRun<true, true> : DrawRun<true, false>;
    }
    return modulated ? DrawRun<false, true> : DrawRun<false, false>;
}

// Narrows [first, last) to the columns c where `start + (c - origin) * step`
// lies in [0, size).
void Within(double start, double step, double size, int origin, double& first, double& last) {
    if (step == 0.0) {
        if (start < 0.0 || start >= size) {
            last = first;
        }
        return;
    }
    double enter = origin + (0.0 - start) / step;
    double leave = origin + (size - start) / step;
    if (step < 0.0) {
        std::swap(enter, leave);
    }
    first = std::max(first, enter);
    last = std::min(last, leave);
}

}  // namespace

bool SdlTurnedCopy::Takes(const SDL_Surface* surface, SDL_Point size, const TurnedDraw& draw) {
    return surface != nullptr && surface->format != nullptr &&
           (surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
            surface->format->format == SDL_PIXELFORMAT_RGB888) &&
           size.x > 0 && size.y > 0 && static_cast<int>(draw.target.w) == size.x &&
           static_cast<int>(draw.target.h) == size.y && std::fmod(draw.degrees, 90.0) != 0.0;
}

void SdlTurnedCopy::Draw(SDL_Surface* surface, const SDL_Rect& clip, const PixelPicture& picture,
                         const TurnedDraw& draw) {
    if (picture.pixels == nullptr || !Takes(surface, {picture.width, picture.height}, draw)) {
        return;
    }
    // As the software renderer places it: the target at whole pixels.
    const int left = static_cast<int>(draw.target.x);
    const int top = static_cast<int>(draw.target.y);
    const double radians = draw.degrees * DEGREES_TO_RADIANS;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    // The bounds of the turned picture's pixel centres (in the target's frame), as SDL reckons them.
    double minX = 1e18;
    double maxX = -1e18;
    double minY = 1e18;
    double maxY = -1e18;
    const double corners[4][2] = {{0.5, 0.5},
                                  {picture.width - 0.5, 0.5},
                                  {0.5, picture.height - 0.5},
                                  {picture.width - 0.5, picture.height - 0.5}};
    for (const auto& corner : corners) {
        const double x = corner[0] - draw.pivot.x;
        const double y = corner[1] - draw.pivot.y;
        const double turnedX = cosine * x - sine * y + draw.pivot.x;
        const double turnedY = sine * x + cosine * y + draw.pivot.y;
        minX = std::min(minX, turnedX);
        maxX = std::max(maxX, turnedX);
        minY = std::min(minY, turnedY);
        maxY = std::max(maxY, turnedY);
    }
    const SDL_Rect turned{left + static_cast<int>(std::floor(minX)), top + static_cast<int>(std::floor(minY)),
                          static_cast<int>(std::ceil(maxX)) - static_cast<int>(std::floor(minX)),
                          static_cast<int>(std::ceil(maxY)) - static_cast<int>(std::floor(minY))};
    const SDL_Rect bounds{0, 0, surface->w, surface->h};
    SDL_Rect visible{};
    SDL_Rect area{};
    if (!SDL_IntersectRect(&bounds, &clip, &visible) || !SDL_IntersectRect(&visible, &turned, &area)) {
        return;
    }

    // A target pixel's centre turned back about the pivot lands on the
    // picture at (u, v), in 16.16 from the first pixel's centre, as SDL's
    // rotozoomer reckons it; along a row it moves by the turn's cosine and
    // minus its sine, in whole 16.16 steps.
    const auto stepU = static_cast<std::int32_t>(cosine * ONE);
    const auto stepV = static_cast<std::int32_t>(-sine * ONE);
    const auto pivotU = static_cast<std::int32_t>(draw.pivot.x * ONE);
    const auto pivotV = static_cast<std::int32_t>(draw.pivot.y * ONE);
    constexpr std::int32_t HALF = 1 << (FRACTION_BITS - 1);
    // Smooth sampling reads a pixel with its right and lower neighbours: it
    // keeps to where all four lie on the picture, as SDL's does.
    const std::int32_t lastU = ((picture.width - (draw.smooth ? 1 : 0)) << FRACTION_BITS) - 1;
    const std::int32_t lastV = ((picture.height - (draw.smooth ? 1 : 0)) << FRACTION_BITS) - 1;
    const bool modulated = draw.mod.r != 255 || draw.mod.g != 255 || draw.mod.b != 255 || draw.mod.a != 255;
    const RunDrawer drawRun = DrawerFor(draw.smooth, modulated);

    const bool mustLock = SDL_MUSTLOCK(surface);
    if (mustLock && SDL_LockSurface(surface) != 0) {
        return;
    }
    auto* const rows = static_cast<std::uint8_t*>(surface->pixels);
    for (int row = area.y; row < area.y + area.h; ++row) {
        // From the turned bounds' left edge, where SDL starts each row.
        const double x = turned.x - left + 0.5 - draw.pivot.x;
        const double y = row - top + 0.5 - draw.pivot.y;
        const auto rowU = static_cast<std::int32_t>(stepU * x - stepV * y + pivotU - HALF);
        const auto rowV = static_cast<std::int32_t>(stepV * x + stepU * y + pivotV - HALF);
        const auto uAt = [&](int column) { return rowU + (column - turned.x) * stepU; };
        const auto vAt = [&](int column) { return rowV + (column - turned.x) * stepV; };
        const auto onPicture = [&](int column) {
            const std::int32_t u = uAt(column);
            const std::int32_t v = vAt(column);
            return u >= 0 && u <= lastU && v >= 0 && v <= lastV;
        };
        // The row crosses the picture in one run: reckon its ends, then settle
        // them on the exact steps.
        double first = area.x;
        double last = area.x + area.w;
        Within(uAt(area.x), stepU, lastU + 1.0, area.x, first, last);
        Within(vAt(area.x), stepV, lastV + 1.0, area.x, first, last);
        int begin = std::clamp(static_cast<int>(std::ceil(first)), area.x, area.x + area.w);
        int end = std::clamp(static_cast<int>(std::ceil(last)), begin, area.x + area.w);
        while (begin > area.x && onPicture(begin - 1)) {
            --begin;
        }
        while (begin < end && !onPicture(begin)) {
            ++begin;
        }
        while (end < area.x + area.w && onPicture(end)) {
            ++end;
        }
        while (end > begin && !onPicture(end - 1)) {
            --end;
        }
        if (begin >= end) {
            continue;
        }
        auto* target =
            reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(row) * surface->pitch) +
            begin;
        drawRun(picture, target, end - begin, uAt(begin), vAt(begin), stepU, stepV, draw.mod);
    }
    if (mustLock) {
        SDL_UnlockSurface(surface);
    }
}

}  // namespace platform
