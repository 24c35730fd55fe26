#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/DriverTypes.h"
#include "platform/sdl/SdlDeleters.h"
#include "platform/sdl/SdlOpaqueFiles.h"

namespace platform {

// A large opaque picture (a felt) decoded straight into the texture the
// software renderer draws from. Decoding it into a picture of its own first,
// as the general loader does, holds both at once for a moment: 14 MB for a
// full-HD felt. Reads PNG and WebP files without an alpha channel of at least
// `minPixels` pixels; anything else gives null and is left to the general
// loader, as is any file that fails here (which then reports why).
TexturePtr DecodeOpaqueIntoTexture(SDL_Renderer* renderer, const std::string& path, int minPixels,
                                   PixelSize& size);

// Such a picture decoded straight at `size`, no larger than the picture either
// way, without the full-size texture ever existing. A PNG is scaled in the
// memory it was decoded into, by SDL's own bilinear stretch, so its pixels are
// those of the renderer's scaled draw; a WebP is scaled by its decoder as the
// rows come out (within a few levels of that draw; the decoder holds the full
// picture anyway). Null for anything else or a larger `size`.
TexturePtr DecodeOpaqueAtSize(SDL_Renderer* renderer, const std::string& path, int minPixels, PixelSize size);

// Such a picture decoded into plain memory (ARGB8888, rows packed), off the
// renderer's thread: what the image prefetch hands over.
struct OpaquePicture {
    struct Free {
        void operator()(std::uint8_t* memory) const noexcept;
    };
    std::unique_ptr<std::uint8_t, Free> pixels;
    PixelSize size;
    PixelSize fullSize;  // the file's
};
// Straight at `shrinkTo` when that is no larger, with the pixels
// DecodeOpaqueAtSize gives; else at full size. None for any other file. A
// felt in strips decodes up to `threads` of them at once.
std::optional<OpaquePicture> DecodeOpaquePicture(const std::string& path, int minPixels,
                                                 std::optional<PixelSize> shrinkTo, int threads = 1);
// A texture of `renderer` with the picture's pixels; null when none can be made.
TexturePtr TextureFrom(SDL_Renderer* renderer, const OpaquePicture& picture);

}  // namespace platform
