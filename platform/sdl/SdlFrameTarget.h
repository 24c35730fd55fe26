#pragma once

#include <SDL.h>

#include "platform/DriverTypes.h"
#include "platform/sdl/SdlDeleters.h"

namespace platform {

// A window's frames are drawn into this texture and then copied to the window.
// The window's own back buffer is undefined once presented, but the texture
// still holds the last presented frame, so it can be read back at any time and
// in the same way on the GPU and the software renderer.
class SdlFrameTarget {
public:
    // Makes the renderer draw into the texture's top-left `size` pixels (the
    // window's drawable size); false when the renderer cannot draw into
    // textures. The texture is made `room` large (the display's size) and only
    // made anew when a frame does not fit, so resizing the window makes no new
    // texture: SDL's GPU renderers keep a framebuffer per texture size, and
    // each keeps the last texture drawn through it alive, so a texture per
    // window size would stay in memory for good.
    bool Bind(SDL_Renderer* renderer, PixelSize size, PixelSize room);
    // Draws the texture onto the window, which it leaves as the target.
    void CopyToWindow(SDL_Renderer* renderer) const;
    // The texture's pixels as an RGBA surface; null before the first frame.
    SurfacePtr Read(SDL_Renderer* renderer) const;

    // The texture's size (zero before the first frame).
    PixelSize Capacity() const { return mCapacity; }

private:
    TexturePtr mTexture;
    PixelSize mSize;      // of the frame drawn
    PixelSize mCapacity;  // of the texture
};

// The top-left `size` pixels of the renderer's current target read into a new
// RGBA surface.
SurfacePtr ReadRendererPixels(SDL_Renderer* renderer, PixelSize size);

}  // namespace platform
