#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

// A picture in memory: ARGB8888 pixels, `width` to a row, not premultiplied.
struct PixelPicture {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Where and how a picture is drawn turned: as SDL_RenderCopyExF draws it
// unscaled, the picture at `target` (its size) turned clockwise by `degrees`
// about `pivot` (relative to the target's top-left corner), its colours and
// alpha modulated by `mod` and blended over what is there; sampled at the
// nearest pixel or, `smooth`, between the four nearest.
struct TurnedDraw {
    SDL_FRect target{};
    SDL_FPoint pivot{};
    double degrees = 0.0;
    SDL_Color mod{255, 255, 255, 255};
    bool smooth = false;
};

// The software renderer turns a picture in three passes - a copy, a turned copy
// in a new surface, then a blended blit - allocating two surfaces each time.
// This does it in one pass over the pixels the turned picture covers, straight
// into the surface the renderer draws into (flush the renderer first).
class SdlTurnedCopy {
public:
    // Whether a picture of `size` can be drawn so into `surface`. What it
    // leaves to SDL: a surface of another kind than 32-bit ARGB or XRGB, a
    // picture not drawn at its own size, whole quarter turns (which SDL copies
    // without turning, faster and exactly).
    static bool Takes(const SDL_Surface* surface, SDL_Point size, const TurnedDraw& draw);
    // Draws within `clip` (in the surface's pixels; the surface's own bounds
    // apply too), placed and sampled as the software renderer does; nothing
    // when it does not take the draw.
    static void Draw(SDL_Surface* surface, const SDL_Rect& clip, const PixelPicture& picture,
                     const TurnedDraw& draw);
};

}  // namespace platform
