#include "platform/sdl/SdlImages.h"

#include <SDL_image.h>

#include "common/core/LogSink.h"

namespace platform {

SdlImages::SdlImages(SDL_Renderer* renderer, std::unique_ptr<SdlImagePrefetch> prefetch)
    : mRenderer(renderer), mPrefetch(std::move(prefetch)) {}

ImageInfo SdlImages::Load(const std::string& path) {
    if (const auto known = mByPath.find(path); known != mByPath.end()) {
        if (const auto* image = Find(known->second)) {
            return {known->second, image->size};
        }
    }
    SurfacePtr surface = mPrefetch ? mPrefetch->Take(path) : nullptr;
    if (mPrefetch && mPrefetch->AllTaken()) {
        mPrefetch.reset();  // its worker is done
    }
    if (!surface) {
        surface.reset(IMG_Load(path.c_str()));
    }
    if (!surface) {
        Game::LogSink::Write(Game::LogLevel::Error,
                             "SdlImages: cannot load image " + path + ": " + IMG_GetError());
        return {};
    }
    TexturePtr texture{SDL_CreateTextureFromSurface(mRenderer, surface.get())};
    if (!texture) {
        Game::LogSink::Write(Game::LogLevel::Error,
                             "SdlImages: cannot make a texture of " + path + ": " + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    const PixelSize size{surface->w, surface->h};
    const bool opaque =
        !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && surface->format->palette == nullptr;
    mImages.push_back({std::move(texture), size, opaque});
    const ImageHandle handle{static_cast<std::uint32_t>(mImages.size())};
    mByPath.emplace(path, handle);
    return {handle, size};
}

const SdlImages::Image* SdlImages::Find(ImageHandle handle) const {
    if (!handle.IsValid() || handle.id > mImages.size() || !mImages[handle.id - 1].texture) {
        return nullptr;
    }
    return &mImages[handle.id - 1];
}

void SdlImages::Unload(ImageHandle handle) {
    if (Find(handle) == nullptr) {
        return;
    }
    mImages[handle.id - 1] = Image{};
    std::erase_if(mByPath, [handle](const auto& entry) { return entry.second == handle; });
}

}  // namespace platform
