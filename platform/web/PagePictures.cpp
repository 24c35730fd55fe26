/*
 * Turns pictures the page has already decoded into SDL surfaces. Take asks for one by path, copies
 * its pixels into a surface of its own and frees the page's buffer; an empty result means there is
 * no picture to use. AllTaken asks the page afresh, as no count is kept here.
 */
#include "platform/web/PagePictures.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// The page's half: js/pictures.js.
extern "C" {
int pellmara_picture_count();
std::uint8_t* pellmara_picture_take(const char* path, int* facts);
}

namespace platform {

SdlEarlyImages::Decoded PagePictures::Take(const std::string& path) {
    int facts[3] = {0, 0, 0};  // width, height, opaque
    // Owned from the start, so each return below frees the buffer.
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> pixels(
        pellmara_picture_take(path.c_str(), facts), &std::free);
    const int width = facts[0];
    const int height = facts[1];
    if (!pixels || width <= 0 || height <= 0) {
        return {};
    }
    // The page's bytes are R, G, B, A; an opaque picture is drawn without blending.
    const Uint32 format = facts[2] != 0 ? SDL_PIXELFORMAT_XBGR8888 : SDL_PIXELFORMAT_ABGR8888;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    if (!surface) {
        return {};
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Copied row by row because a surface's pitch may exceed the packed row (width 3 is 12 bytes);
    // one block copy would then shift each later row.
    for (int y = 0; y < height; ++y) {
        std::memcpy(
            static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
            pixels.get() + static_cast<std::size_t>(y) * row, row);
    }
    return {std::move(surface), std::nullopt};
}

bool PagePictures::AllTaken() {
    return pellmara_picture_count() == 0;
}

}  // namespace platform
