#include "platform/sdl/SdlOpaqueDecode.h"

#include <png.h>
#include <webp/decode.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

namespace {

// A streaming texture of the software renderer is its own pixels: locking it
// hands them out, with no copy to upload afterwards.
class LockedTexture {
public:
    LockedTexture(SDL_Renderer* renderer, PixelSize size)
        : mTexture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     size.width, size.height)) {
        if (mTexture && SDL_LockTexture(mTexture.get(), nullptr, &mPixels, &mPitch) != 0) {
            mTexture.reset();
        }
    }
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
        SDL_UnlockTexture(mTexture.get());
        return std::move(mTexture);
    }

private:
    TexturePtr mTexture;
    void* mPixels = nullptr;
    int mPitch = 0;
};

bool LargeEnough(PixelSize size, int minPixels) {
    return size.width > 0 && size.height > 0 &&
           static_cast<long long>(size.width) * size.height >= static_cast<long long>(minPixels);
}

TexturePtr DecodePng(SDL_Renderer* renderer, const std::string& path, int minPixels, PixelSize& size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return nullptr;
    }
    const PixelSize found{static_cast<int>(image.width), static_cast<int>(image.height)};
    if ((image.format & PNG_FORMAT_FLAG_ALPHA) != 0 || !LargeEnough(found, minPixels)) {
        png_image_free(&image);
        return nullptr;
    }
    // ARGB8888 is B, G, R, A in memory on a little-endian machine, and A is
    // opaque for a file without alpha. 8-bit files are copied without any
    // colour or gamma change, as the general loader does.
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    LockedTexture texture(renderer, found);
    if (!texture.Ok() ||
        png_image_finish_read(&image, nullptr, texture.Pixels(), texture.Pitch(), nullptr) == 0) {
        png_image_free(&image);
        return nullptr;
    }
    size = found;
    return texture.Finish();
}

TexturePtr DecodeWebp(SDL_Renderer* renderer, const std::string& path, int minPixels, PixelSize& size) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    WebPBitstreamFeatures features{};
    if (bytes.empty() || WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK ||
        features.has_alpha != 0) {
        return nullptr;
    }
    const PixelSize found{features.width, features.height};
    if (!LargeEnough(found, minPixels) || SDL_BYTEORDER != SDL_LIL_ENDIAN) {
        return nullptr;
    }
    LockedTexture texture(renderer, found);
    const auto capacity = static_cast<std::size_t>(texture.Pitch()) * static_cast<std::size_t>(found.height);
    if (!texture.Ok() ||
        WebPDecodeBGRAInto(bytes.data(), bytes.size(), static_cast<std::uint8_t*>(texture.Pixels()), capacity,
                           texture.Pitch()) == nullptr) {
        return nullptr;
    }
    size = found;
    return texture.Finish();
}

bool EndsWith(const std::string& text, const char* ending) {
    const std::string end(ending);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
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

}  // namespace platform
