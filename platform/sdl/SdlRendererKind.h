#pragma once

#include <SDL.h>

namespace platform {

// Whether `renderer` is SDL's software renderer, whose textures are plain
// pixels in memory and whose scaling costs CPU time on every draw.
inline bool RendersInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace platform
