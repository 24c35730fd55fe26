/*
 * Turns image files into textures and hands out handles that stay good after the pixels behind
 * them are freed. Load takes a picture from the prefetch when there is one, decodes the file
 * otherwise, or notes just the size of a large opaque picture when the renderer works in software.
 * Texture and DecodeAtSize then make missing pixels on demand, and SetAside frees them again. A
 * handle is a position in mImages, counted from 1; entries are added and not removed, so a handle
 * keeps naming the same picture.
 */
#include "platform/sdl/SdlImages.h"

#include "common/core/LogSink.h"
#include "platform/sdl/SdlOpaqueDecode.h"
#include "platform/sdl/SdlPngFiles.h"
#include "platform/sdl/SdlRendererKind.h"
#include "platform/sdl/SdlScaledCopies.h"

namespace platform {

namespace {

// The reason for a failure is logged here, so callers just pass the null on.
SurfacePtr Decode(const std::string& path) {
    std::string error;
    SurfacePtr surface = LoadPngSurface(path, error);
    if (!surface) {
        Game::LogSink::Write(Game::LogLevel::Error, "SdlImages: cannot load image " + path + ": " + error);
    }
    return surface;
}

void ReportUndecodable(const std::string& path) {
    Game::LogSink::Write(Game::LogLevel::Error,
                         "SdlImages: cannot load image " + path + ": the picture does not decode to its end");
}

// Every image is drawn blended and smoothed unless a draw says otherwise.
TexturePtr Prepared(TexturePtr texture) {
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

// The surface is copied into the texture and stays the caller's to free.
TexturePtr MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& path) {
    TexturePtr texture{SDL_CreateTextureFromSurface(renderer, surface)};
    if (!texture) {
        Game::LogSink::Write(Game::LogLevel::Error,
                             "SdlImages: cannot make a texture of " + path + ": " + SDL_GetError());
        return nullptr;
    }
    return Prepared(std::move(texture));
}

}  // namespace

SdlImages::SdlImages(SDL_Renderer* renderer, std::unique_ptr<SdlEarlyImages> prefetch)
    : mRenderer(renderer),
      mPrefetch(std::move(prefetch)),
      mDecodesIntoTextures(RendersInSoftware(renderer)) {}

// `size` and `opaque` mean something only when a texture comes back: a failed attempt may already
// have written to them.
TexturePtr SdlImages::Read(const std::string& path, SurfacePtr surface, PixelSize& size, bool& opaque) const {
    // A felt is read by its own decoders (a general WebP reader would take a
    // felt stored as strips for its first strip); the file is read once when
    // it decodes, and its header asked only when it did not.
    if (!surface) {
        TexturePtr texture;
        if (mDecodesIntoTextures) {
            texture = DecodeOpaqueIntoTexture(mRenderer, path, SdlScaledCopies::MIN_PIXELS, size);
        } else if (const auto picture =
                       DecodeOpaquePicture(path, SdlScaledCopies::MIN_PIXELS, std::nullopt)) {
            texture = TextureFrom(mRenderer, *picture);
            size = picture->size;
        }
        if (texture) {
            opaque = true;
            return Prepared(std::move(texture));
        }
        if (OpaqueSizeOf(path, SdlScaledCopies::MIN_PIXELS)) {
            ReportUndecodable(path);
            return nullptr;
        }
    }
    if (!surface) {
        surface = Decode(path);
    }
    if (!surface) {
        return nullptr;
    }
    size = {surface->w, surface->h};
    // A palette can hold transparent entries although its format does not count as one with alpha,
    // so a picture with a palette is treated as not opaque and stays blended.
    opaque = !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && surface->format->palette == nullptr;
    return MakeTexture(mRenderer, surface.get(), path);
}

ImageInfo SdlImages::Load(const std::string& path) {
    // A known path is answered from the stored entry, without touching the file, even while its
    // texture is set aside.
    if (const auto known = mByPath.find(path); known != mByPath.end()) {
        if (const auto* image = Find(known->second)) {
            return {known->second, image->size};
        }
    }
    SdlEarlyImages::Decoded decoded = mPrefetch ? mPrefetch->Take(path) : SdlEarlyImages::Decoded{};
    if (mPrefetch && mPrefetch->AllTaken()) {
        mPrefetch.reset();  // its worker is done
    }
    SurfacePtr surface = std::move(decoded.surface);
    PixelSize size;
    bool opaque = false;
    TexturePtr texture;
    std::optional<OpaquePicture> shrunk;
    // A felt decoded at its full size becomes the image's texture at once. One of 3840 x 2160 that
    // was decoded at 1920 x 1080 takes the next branch: the image reports 3840 x 2160, has no
    // texture yet, and the smaller pixels wait in mShrunkFelts.
    if (decoded.felt && decoded.felt->size == decoded.felt->fullSize) {
        texture = Prepared(TextureFrom(mRenderer, *decoded.felt));
        size = decoded.felt->fullSize;
        opaque = true;
    } else if (decoded.felt) {
        // Decoded at the size it will be drawn at: the first draw takes it.
        size = decoded.felt->fullSize;
        opaque = true;
        shrunk = std::move(decoded.felt);
    } else if (const auto large = !surface && mDecodesIntoTextures
                                      ? OpaqueSizeOf(path, SdlScaledCopies::MIN_PIXELS)
                                      : std::nullopt) {
        // Set aside from the start: the first draw decodes it at its size.
        size = *large;
        opaque = true;
    } else {
        texture = Read(path, std::move(surface), size, opaque);
        // A failure leaves no entry and no path behind, so loading the same path later tries the
        // file, and logs, again.
        if (!texture) {
            return {};
        }
    }
    mImages.push_back({std::move(texture), size, opaque, path});
    // The id is the count after the push: the first image sits at index 0 and has id 1. The push
    // must therefore come first, and mShrunkFelts can be filled only once the id is known.
    const ImageHandle handle{static_cast<std::uint32_t>(mImages.size())};
    mByPath.emplace(path, handle);
    if (shrunk) {
        mShrunkFelts.emplace(handle.id, std::move(*shrunk));
    }
    return {handle, size};
}

// With three images, ids 1 to 3 are found. The pointer leads into mImages, so the next Load of a
// new path may leave it dangling; use it at once and do not keep it.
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
    if (!image.texture && !image.unreadable) {
        // Set aside earlier: the file is read again (a rare, slow path).
        PixelSize size;
        bool opaque = false;
        // The new size and opacity are dropped: the entry keeps what Load found, since callers
        // already have that size.
        image.texture = Read(image.path, nullptr, size, opaque);
        image.unreadable = image.texture == nullptr;
    }
    return image.texture.get();
}

// The shrunk felt goes too, so the next Texture or DecodeAtSize starts from the file.
void SdlImages::SetAside(ImageHandle handle) {
    if (Find(handle) != nullptr) {
        mImages[handle.id - 1].texture.reset();
        mShrunkFelts.erase(handle.id);
    }
}

// The texture goes to the caller and is not kept in the image, which stays set aside. A second
// call therefore decodes the file again.
TexturePtr SdlImages::DecodeAtSize(ImageHandle handle, PixelSize size) {
    const Image* image = Find(handle);
    if (!mDecodesIntoTextures || image == nullptr || image->texture || !image->opaque || image->unreadable) {
        return nullptr;
    }
    if (const auto shrunk = mShrunkFelts.find(handle.id); shrunk != mShrunkFelts.end()) {
        // The shrunk felt is used up whether it fits or not. Decoded at 1920 x 1080 but asked for
        // at 1280 x 720, it is dropped and the file is decoded at the size asked for.
        const OpaquePicture picture = std::move(shrunk->second);
        mShrunkFelts.erase(shrunk);
        if (picture.size == size) {
            return TextureFrom(mRenderer, picture);
        }
    }
    return DecodeOpaqueAtSize(mRenderer, image->path, SdlScaledCopies::MIN_PIXELS, size);
}

std::optional<PixelSize> SdlImages::Check(const std::string& path) {
    // A felt is checked without holding its whole picture.
    if (const auto checked = CheckOpaque(path, SdlScaledCopies::MIN_PIXELS)) {
        return checked;
    }
    // No result from CheckOpaque can mean that the picture is not a large opaque one, or that it
    // is one that fails to decode. The header tells the two apart, and only the first goes on to
    // the general reader.
    if (OpaqueSizeOf(path, SdlScaledCopies::MIN_PIXELS)) {
        ReportUndecodable(path);
        return std::nullopt;
    }
    const SurfacePtr surface = Decode(path);
    if (!surface) {
        return std::nullopt;
    }
    return PixelSize{surface->w, surface->h};
}

}  // namespace platform
