/*
 * Decodes large opaque PNG and WebP files into a texture or into plain ARGB8888 memory, choosing
 * the reader by the path's ending. Each route checks the file's headers first and makes the
 * texture or buffer only for a picture that qualifies. Textures are filled while locked and
 * unlocked on handover; plain pictures travel as an OpaquePicture, which TextureFrom turns into a
 * texture later. Sizes only ever shrink: a PNG after it is decoded, a WebP while it is. A failure
 * at any step gives null or nullopt, and the partly filled memory is released by its owner.
 */
#include "platform/sdl/SdlOpaqueDecode.h"

#include <png.h>
#include <webp/decode.h>

#include "platform/sdl/SdlOpaqueFiles.h"
#include "platform/sdl/SdlRendererKind.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace platform {

using namespace opaque_files;

namespace {

// A streaming texture of the software renderer is its own pixels: locking it
// hands them out, with no copy to upload afterwards.
class LockedTexture {
public:
    LockedTexture(SDL_Renderer* renderer, PixelSize size)
        : mTexture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     size.width, size.height)) {
        // Dropping the texture on a failed lock lets Ok() answer for both steps, and keeps the
        // destructor from unlocking what was never locked. The lock belongs in the body: the
        // initialisers of mPixels and mPitch run after mTexture's and would wipe its results.
        if (mTexture && SDL_LockTexture(mTexture.get(), nullptr, &mPixels, &mPitch) != 0) {
            mTexture.reset();
        }
    }
    // Covers the early returns of a failed decode; after Finish() mTexture is null, so nothing is
    // unlocked twice.
    ~LockedTexture() {
        if (mTexture) {
            SDL_UnlockTexture(mTexture.get());
        }
    }
    LockedTexture(const LockedTexture&) = delete;
    LockedTexture& operator=(const LockedTexture&) = delete;

    bool Ok() const { return mTexture != nullptr; }
    void* Pixels() const { return mPixels; }
    int Pitch() const { return mPitch; }
    // The texture, unlocked; the object is empty afterwards.
    TexturePtr Finish() {
        // Call only when Ok(). The pixel pointer is no longer valid from here on.
        SDL_UnlockTexture(mTexture.get());
        return std::move(mTexture);
    }

private:
    TexturePtr mTexture;
    void* mPixels = nullptr;
    int mPitch = 0;
};

TexturePtr DecodePng(SDL_Renderer* renderer, const std::string& path, int minPixels, PixelSize& size) {
    PngReader png(path, minPixels);
    if (!png.Ok()) {
        return nullptr;
    }
    LockedTexture texture(renderer, png.Size());
    // The texture's own pitch is passed on, as its rows may be longer than width * 4 bytes. `size`
    // is written only once the read has succeeded.
    if (!texture.Ok() || !png.ReadInto(texture.Pixels(), texture.Pitch())) {
        return nullptr;
    }
    size = png.Size();
    return texture.Finish();
}

using Pixels = std::unique_ptr<std::uint8_t, OpaquePicture::Free>;

// Uses malloc because DecodePngPicture may realloc the block, and Free ends it with free. A 1920 x
// 1080 picture takes 7680 * 1080 = 8,294,400 bytes. Callers check for null.
Pixels Allocate(PixelSize size) {
    return Pixels{static_cast<std::uint8_t*>(std::malloc(RowBytes(size) * Rows(size)))};
}

// Shrinks ARGB8888 `pixels` of `from` (rows packed) to `to` in the same
// memory. SDL's stretch walks the target rows top down and left to right, and
// on a shrink every source pixel it still reads lies at or after the place
// being written, so the result equals a stretch into a separate picture (the
// tests hold it to that).
bool StretchInPlace(std::uint8_t* pixels, PixelSize from, PixelSize to) {
    // Both surfaces only borrow `pixels`, so destroying them frees no picture memory. Each has its
    // own packed pitch: shrinking 8 pixels of width to 4, source row 1 starts at byte 32 and
    // target row 1 at byte 16.
    const SurfacePtr source{SDL_CreateRGBSurfaceWithFormatFrom(pixels, from.width, from.height, 32,
                                                               from.width * 4, SDL_PIXELFORMAT_ARGB8888)};
    const SurfacePtr target{SDL_CreateRGBSurfaceWithFormatFrom(pixels, to.width, to.height, 32, to.width * 4,
                                                               SDL_PIXELFORMAT_ARGB8888)};
    return source && target && SDL_SoftStretchLinear(source.get(), nullptr, target.get(), nullptr) == 0;
}

std::optional<OpaquePicture> DecodePngPicture(const std::string& path, int minPixels,
                                              std::optional<PixelSize> shrinkTo) {
    PngReader png(path, minPixels);
    if (!png.Ok()) {
        return std::nullopt;
    }
    const PixelSize full = png.Size();
    OpaquePicture picture{Allocate(full), full, full};
    if (!picture.pixels || !png.ReadInto(picture.pixels.get(), full.width * 4)) {
        return std::nullopt;
    }
    // A size that exceeds the picture either way leaves it at full size: 2560 x 720 asked of a
    // 1920 x 1080 file gives 1920 x 1080. The caller can tell from `picture.size`.
    if (!shrinkTo || *shrinkTo == full || !Fits(*shrinkTo, full)) {
        return picture;
    }
    // A failed stretch may have overwritten some source rows, so the picture is given up rather
    // than returned at full size.
    if (!StretchInPlace(picture.pixels.get(), full, *shrinkTo)) {
        return std::nullopt;
    }
    // The rows past the scaled picture go back at once (a buffer this large
    // is mapped, so shrinking it unmaps its tail).
    picture.size = *shrinkTo;
    // When realloc fails the old block is still valid and owned, and the picture is returned in
    // it, merely with unused bytes at the end.
    if (auto* shrunk = static_cast<std::uint8_t*>(
            std::realloc(picture.pixels.get(), RowBytes(picture.size) * Rows(picture.size)))) {
        // realloc has already taken over the old block, so ownership is released first; reset
        // alone would free it a second time.
        static_cast<void>(picture.pixels.release());
        picture.pixels.reset(shrunk);
    }
    return picture;
}

// A felt decoded at `size` (its own or smaller) into a streaming texture.
TexturePtr DecodeWebpTexture(SDL_Renderer* renderer, const WebpFelt& felt, PixelSize size) {
    LockedTexture texture(renderer, size);
    // A cut file gets past ReadWebpFelt, which goes by headers, and is refused here because its
    // `complete` is false.
    if (!texture.Ok() ||
        !DecodeWebpFeltInto(felt, size, static_cast<std::uint8_t*>(texture.Pixels()), texture.Pitch())) {
        return nullptr;
    }
    return texture.Finish();
}

TexturePtr DecodeWebp(SDL_Renderer* renderer, const std::string& path, int minPixels, PixelSize& size) {
    const auto felt = ReadWebpFelt(path, minPixels);
    TexturePtr texture = felt ? DecodeWebpTexture(renderer, *felt, felt->size) : nullptr;
    if (texture) {
        size = felt->size;
    }
    return texture;
}

std::optional<OpaquePicture> DecodeWebpPicture(const std::string& path, int minPixels,
                                               std::optional<PixelSize> shrinkTo, int threads) {
    const auto felt = ReadWebpFelt(path, minPixels);
    if (!felt) {
        return std::nullopt;
    }
    // Settled before allocating, so the buffer is only ever as large as the result; `fullSize`
    // still records the file's own size.
    const PixelSize size = shrinkTo && Fits(*shrinkTo, felt->size) ? *shrinkTo : felt->size;
    OpaquePicture picture{Allocate(size), size, felt->size};
    if (!picture.pixels || !DecodeWebpFeltInto(*felt, size, picture.pixels.get(), size.width * 4, threads)) {
        return std::nullopt;
    }
    return picture;
}

TexturePtr DecodeWebpAtSize(SDL_Renderer* renderer, const std::string& path, int minPixels, PixelSize to) {
    const auto felt = ReadWebpFelt(path, minPixels);
    // Unlike DecodeWebpPicture, a size that does not fit gives null here instead of the full
    // picture.
    return felt && Fits(to, felt->size) ? DecodeWebpTexture(renderer, *felt, to) : nullptr;
}

}  // namespace

TexturePtr DecodeOpaqueIntoTexture(SDL_Renderer* renderer, const std::string& path, int minPixels,
                                   PixelSize& size) {
    if (EndsWith(path, ".png")) {
        return DecodePng(renderer, path, minPixels, size);
    }
    if (EndsWith(path, ".webp")) {
        return DecodeWebp(renderer, path, minPixels, size);
    }
    return nullptr;
}

TexturePtr DecodeOpaqueAtSize(SDL_Renderer* renderer, const std::string& path, int minPixels,
                              PixelSize size) {
    if (EndsWith(path, ".png")) {
        const auto picture = DecodePngPicture(path, minPixels, size);
        // DecodePngPicture falls back to full size when `size` does not fit; the comparison turns
        // that case into null.
        return picture && picture->size == size ? TextureFrom(renderer, *picture) : nullptr;
    }
    if (EndsWith(path, ".webp")) {
        return DecodeWebpAtSize(renderer, path, minPixels, size);
    }
    return nullptr;
}

void OpaquePicture::Free::operator()(std::uint8_t* memory) const noexcept {
    std::free(memory);
}

std::optional<OpaquePicture> DecodeOpaquePicture(const std::string& path, int minPixels,
                                                 std::optional<PixelSize> shrinkTo, int threads) {
    if (EndsWith(path, ".png")) {
        // `threads` has no part here: only a WebP's strips can be shared out.
        return DecodePngPicture(path, minPixels, shrinkTo);
    }
    if (EndsWith(path, ".webp")) {
        return DecodeWebpPicture(path, minPixels, shrinkTo, threads);
    }
    return std::nullopt;
}

TexturePtr TextureFrom(SDL_Renderer* renderer, const OpaquePicture& picture) {
    if (!picture.pixels) {
        return nullptr;
    }
    const int pitch = picture.size.width * 4;
    if (!RendersInSoftware(renderer)) {
        // A GPU takes the pixels as they are: ARGB8888 needs no conversion.
        TexturePtr texture{SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             picture.size.width, picture.size.height)};
        if (!texture || SDL_UpdateTexture(texture.get(), nullptr, picture.pixels.get(), pitch) != 0) {
            return nullptr;
        }
        return texture;
    }
    // The software renderer gets a streaming texture, written through its lock.
    LockedTexture texture(renderer, picture.size);
    if (!texture.Ok()) {
        return nullptr;
    }
    auto* row = static_cast<std::uint8_t*>(texture.Pixels());
    const auto texturePitch = static_cast<std::size_t>(texture.Pitch());
    // Copied row by row because the two pitches may differ: with rows of 400 bytes and a texture
    // pitch of 416, row 2 is read from byte 800 and written at byte 832.
    for (std::size_t y = 0; y < Rows(picture.size); ++y) {
        std::memcpy(row + y * texturePitch, picture.pixels.get() + y * RowBytes(picture.size),
                    RowBytes(picture.size));
    }
    return texture.Finish();
}

}  // namespace platform
