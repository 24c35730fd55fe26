#pragma once

#include <SDL.h>

#include <string>

#include "platform/sdl/SdlDeleters.h"

namespace platform {

// PNG files as SDL surfaces, through libpng, which the game links for its
// felts anyway: every picture of the game is a PNG (or a felt, which has
// decoders of its own), so no general image library is loaded for them.

// The picture as ARGB8888, or as XRGB8888 (no alpha channel) when the file
// has none: 8-bit files keep their values exactly (no colour or gamma
// change), a palette is expanded. Null, with libpng's reason in `error`, for
// a file that is missing or not a PNG or does not decode.
SurfacePtr LoadPngSurface(const std::string& path, std::string& error);

// Writes `surface` as a PNG: RGBA when its format has alpha, else RGB. False,
// with the reason in `error`, when it cannot.
bool SavePngSurface(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace platform
