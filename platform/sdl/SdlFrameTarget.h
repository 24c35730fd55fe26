#pragma once

#include <SDL.h>

#include "platform/BackendTypes.h"
#include "platform/sdl/SdlDeleters.h"

namespace platform {

// A window's frames are drawn into this texture and then copied to the window.
// The window's own back buffer is undefined once presented, but the texture
// still holds the last presented frame, so it can be read back at any time and
// in the same way on the GPU and the software renderer.
class SdlFrameTarget {
public:
    // Makes a texture of `size` (anew when the size changed) the renderer's
    // target; false when the renderer cannot draw into textures.
    bool Bind(SDL_Renderer* renderer, PixelSize size);
    // Draws the texture onto the window, which it leaves as the target.
    void CopyToWindow(SDL_Renderer* renderer) const;
    // The texture's pixels as an RGBA surface; null before the first frame.
    SurfacePtr Read(SDL_Renderer* renderer) const;

private:
    TexturePtr mTexture;
    PixelSize mSize;
};

// The renderer's current target read into a new RGBA surface of `size`.
SurfacePtr ReadRendererPixels(SDL_Renderer* renderer, PixelSize size);

}  // namespace platform
