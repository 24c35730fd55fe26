#pragma once

#include <SDL.h>

#include <string>

#include "platform/BackendTypes.h"
#include "platform/sdl/SdlDeleters.h"

namespace platform {

// A large opaque picture (a felt) decoded straight into the texture the
// software renderer draws from. Decoding it into a picture of its own first,
// as the general loader does, holds both at once for a moment: 14 MB for a
// full-HD felt. Reads PNG and WebP files without an alpha channel of at least
// `minPixels` pixels; anything else gives null and is left to the general
// loader, as is any file that fails here (which then reports why).
TexturePtr DecodeOpaqueIntoTexture(SDL_Renderer* renderer, const std::string& path, int minPixels,
                                   PixelSize& size);

}  // namespace platform
