#include "platform/sdl/SdlImages.h"

#include <SDL_image.h>

#include "common/core/LogSink.h"

namespace platform {

namespace {

SurfacePtr Decode(const std::string& path) {
    SurfacePtr surface{IMG_Load(path.c_str())};
    if (!surface) {
        Game::LogSink::Write(Game::LogLevel::Error,
                             "SdlImages: cannot load image " + path + ": " + IMG_GetError());
    }
    return surface;
}

TexturePtr MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& path) {
    TexturePtr texture{SDL_CreateTextureFromSurface(renderer, surface)};
    if (!texture) {
        Game::LogSink::Write(Game::LogLevel::Error,
                             "SdlImages: cannot make a texture of " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

}  // namespace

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
        surface = Decode(path);
    }
    if (!surface) {
        return {};
    }
    TexturePtr texture = MakeTexture(mRenderer, surface.get(), path);
    if (!texture) {
        return {};
    }
    const PixelSize size{surface->w, surface->h};
    const bool opaque =
        !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && surface->format->palette == nullptr;
    mImages.push_back({std::move(texture), size, opaque, path});
    const ImageHandle handle{static_cast<std::uint32_t>(mImages.size())};
    mByPath.emplace(path, handle);
    return {handle, size};
}

const SdlImages::Image* SdlImages::Find(ImageHandle handle) const {
    if (!handle.IsValid() || handle.id > mImages.size()) {
        return nullptr;
    }
    return &mImages[handle.id - 1];
}

SDL_Texture* SdlImages::Texture(ImageHandle handle) {
    if (Find(handle) == nullptr) {
        return nullptr;
    }
    Image& image = mImages[handle.id - 1];
    if (!image.texture) {
        // Set aside earlier: the file is read again (a rare, slow path).
        if (SurfacePtr surface = Decode(image.path)) {
            image.texture = MakeTexture(mRenderer, surface.get(), image.path);
        }
    }
    return image.texture.get();
}

void SdlImages::SetAside(ImageHandle handle) {
    if (Find(handle) != nullptr) {
        mImages[handle.id - 1].texture.reset();
    }
}

std::optional<PixelSize> SdlImages::Check(const std::string& path) {
    const SurfacePtr surface = Decode(path);
    if (!surface) {
        return std::nullopt;
    }
    return PixelSize{surface->w, surface->h};
}

}  // namespace platform
