/*
 * Decodes an image through SDL_image, converts it to one pixel layout and copies it into a plain
 * array, so no SDL surface outlives Load.
 */
#include "tools/asset-baker/check/ImageProbe.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <memory>

namespace Tools {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

std::optional<ImageProbe> ImageProbe::Load(const std::filesystem::path& file) {
    const Surface loaded(IMG_Load(file.c_str()));
    if (!loaded) {
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which the copy below
    // relies on.
    const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return std::nullopt;
    }
    ImageProbe image;
    image.mWidth = rgba->w;
    image.mHeight = rgba->h;
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond 4 * w bytes.
        const std::uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            image.mPixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
        }
    }
    return image;
}

// Unchecked: x and y must lie inside the image.
Rgba8 ImageProbe::At(int x, int y) const {
    return mPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) +
                   static_cast<std::size_t>(x)];
}

Rgba8 ImageProbe::InkColour() const {
    double r = 0, g = 0, b = 0, weight = 0;
    for (const Rgba8& p : mPixels) {
        r += p.r * p.a;
        g += p.g * p.a;
        b += p.b * p.a;
        weight += p.a;
    }
    // With no visible pixels there is nothing to divide by, so the result is all zeros, alpha
    // included.
    if (weight <= 0) {
        return {};
    }
    return {static_cast<std::uint8_t>(r / weight), static_cast<std::uint8_t>(g / weight),
            static_cast<std::uint8_t>(b / weight), 255};
}

}  // namespace Tools
