/*
 * Holds the frame in a texture that only ever grows: Bind directs drawing into it, CopyToWindow
 * puts it on the window and Read fetches it back. A frame may fill just the top-left part, so
 * mSize, not the capacity, bounds both copying and reading.
 */
#include "platform/sdl/SdlFrameTarget.h"

#include <algorithm>

#include "common/core/LogSink.h"

namespace platform {

bool SdlFrameTarget::Bind(SDL_Renderer* renderer, PixelSize size, PixelSize room) {
    mSize = size;
    if (!mTexture || size.width > mCapacity.width || size.height > mCapacity.height) {
        // Including the old capacity keeps either side from shrinking: from 1920 x 1080, a 2000 x
        // 900 frame in a 1920 x 1080 room gives 2000 x 1080.
        const PixelSize capacity{std::max({size.width, room.width, mCapacity.width}),
                                 std::max({size.height, room.height, mCapacity.height})};
        mTexture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         capacity.width, capacity.height));
        mCapacity = mTexture ? capacity : PixelSize{};
        if (!mTexture) {
            Game::LogSink::Write(Game::LogLevel::Error,
                                 std::string("SdlFrameTarget: no frame texture: ") + SDL_GetError());
            return false;
        }
        // Copied 1:1 onto an opaque window: no blending, no filtering.
        SDL_SetTextureBlendMode(mTexture.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(mTexture.get(), SDL_ScaleModeNearest);
    }
    return SDL_SetRenderTarget(renderer, mTexture.get()) == 0;
}

void SdlFrameTarget::CopyToWindow(SDL_Renderer* renderer) const {
    // The texture must stop being the target before it can serve as the source of a copy.
    SDL_SetRenderTarget(renderer, nullptr);
    if (mTexture) {
        // Pixels outside this part may be left over from a larger frame.
        const SDL_Rect drawn{0, 0, mSize.width, mSize.height};
        SDL_RenderCopy(renderer, mTexture.get(), &drawn, nullptr);
    }
}

SurfacePtr SdlFrameTarget::Read(SDL_Renderer* renderer) const {
    if (!mTexture) {
        return nullptr;
    }
    // Putting the previous target back lets a read happen without redirecting later drawing.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, mTexture.get());
    SurfacePtr pixels = ReadRendererPixels(renderer, mSize);
    SDL_SetRenderTarget(renderer, previous);
    return pixels;
}

SurfacePtr ReadRendererPixels(SDL_Renderer* renderer, PixelSize size) {
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return nullptr;
    }
    const SDL_Rect area{0, 0, size.width, size.height};
    // The surface's own pitch is passed because its rows may be padded.
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
        Game::LogSink::Write(Game::LogLevel::Error,
                             std::string("SdlFrameTarget: cannot read the frame: ") + SDL_GetError());
        return nullptr;
    }
    return surface;
}

}  // namespace platform
