#include "platform/sdl/SdlFrameTarget.h"

#include "common/core/LogSink.h"

namespace platform {

bool SdlFrameTarget::Bind(SDL_Renderer* renderer, PixelSize size) {
    if (!mTexture || !(mSize == size)) {
        mTexture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         size.width, size.height));
        mSize = size;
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
    SDL_SetRenderTarget(renderer, nullptr);
    if (mTexture) {
        SDL_RenderCopy(renderer, mTexture.get(), nullptr, nullptr);
    }
}

SurfacePtr SdlFrameTarget::Read(SDL_Renderer* renderer) const {
    if (!mTexture) {
        return nullptr;
    }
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
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
        0) {
        Game::LogSink::Write(Game::LogLevel::Error,
                             std::string("SdlFrameTarget: cannot read the frame: ") + SDL_GetError());
        return nullptr;
    }
    return surface;
}

}  // namespace platform
