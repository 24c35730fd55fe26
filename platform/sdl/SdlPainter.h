#pragma once

#include <SDL.h>

#include <optional>

#include "platform/BackendTypes.h"
#include "platform/sdl/SdlImages.h"
#include "platform/sdl/SdlTextCache.h"

namespace platform {

// Turns the contract's draw commands into SDL render calls. Invalid handles
// and invisible draws do nothing.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, const SdlImages& images, SdlTextCache& texts);

    void DrawImage(const ImageDraw& draw);
    void FillRect(const RectDraw& draw);
    void DrawText(const TextDraw& draw);
    void SetClip(const std::optional<PixelRect>& clip);

private:
    // Copies `texture` tinted by `color`, then puts the texture's own colour back.
    void CopyTinted(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, double degrees,
                    SDL_Color color);

    SDL_Renderer* mRenderer;
    const SdlImages& mImages;
    SdlTextCache& mTexts;
};

}  // namespace platform
