// Owning handles for the few SDL objects the baker creates.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace Tools {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontHandle = std::unique_ptr<TTF_Font, FontDeleter>;

}  // namespace Tools
