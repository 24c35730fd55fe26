#pragma once

// Owning pointers for SDL objects: each releases its object with the matching
// SDL call, so no code of ours frees anything by hand.

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace platform {

struct SdlDeleter {
    void operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const noexcept { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const noexcept { SDL_DestroyTexture(texture); }
    void operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
    void operator()(TTF_Font* font) const noexcept { TTF_CloseFont(font); }
    void operator()(SDL_Haptic* haptic) const noexcept { SDL_HapticClose(haptic); }
};

// Memory SDL hands out with SDL_malloc (paths, clipboard text).
struct SdlFree {
    void operator()(void* memory) const noexcept { SDL_free(memory); }
};

using SdlTextPtr = std::unique_ptr<char, SdlFree>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;
using HapticPtr = std::unique_ptr<SDL_Haptic, SdlDeleter>;

}  // namespace platform
