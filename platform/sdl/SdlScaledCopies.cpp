/*
 * Keeps one prescaled texture per image, either rendered here from the source texture or handed
 * over ready-made. Both routes end in the same draw settings, so a copy behaves alike wherever it
 * came from.
 */
#include "platform/sdl/SdlScaledCopies.h"

#include "common/core/LogSink.h"

namespace platform {

SDL_Texture* SdlScaledCopies::Get(ImageHandle image, SDL_Texture* texture, PixelSize imageSize,
                                  PixelSize size) {
    // This adds an empty entry for a new image, which the failure path below must erase again.
    Copy& copy = mCopies[image.id];
    if (copy.texture && copy.size == size) {
        return copy.texture.get();
    }
    copy.texture.reset(SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         size.width, size.height));
    copy.size = size;
    if (!copy.texture) {
        Game::LogSink::Write(
            Game::LogLevel::Warning,
            std::string("SdlScaledCopies: no scaled copy, scaling every frame: ") + SDL_GetError());
        // With the entry gone, Images() does not list a picture without a copy, and the next call
        // tries again.
        mCopies.erase(image.id);
        return nullptr;
    }
    SDL_Texture* frame = SDL_GetRenderTarget(mRenderer);
    SDL_SetRenderTarget(mRenderer, copy.texture.get());
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &mode);
    // The new target's contents are undefined, so the source must overwrite them, not blend with
    // them. The source's own mode is put back afterwards for its other draws.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_Rect whole{0, 0, imageSize.width, imageSize.height};
    const SDL_FRect target{0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
    SDL_RenderCopyF(mRenderer, texture, &whole, &target);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetRenderTarget(mRenderer, frame);
    return DrawnOneToOne(copy.texture.get());
}

SDL_Texture* SdlScaledCopies::Put(ImageHandle image, PixelSize size, TexturePtr texture) {
    Copy& copy = mCopies[image.id];
    copy.size = size;
    // Replaces any earlier copy, so pointers to that one must no longer be used.
    copy.texture = std::move(texture);
    return DrawnOneToOne(copy.texture.get());
}

SDL_Texture* SdlScaledCopies::DrawnOneToOne(SDL_Texture* copy) {
    // Copied 1:1 and opaque.
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);
    return copy;
}

}  // namespace platform
