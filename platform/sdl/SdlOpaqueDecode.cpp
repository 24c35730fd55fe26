#include "platform/sdl/SdlOpaqueDecode.h"

#include <png.h>
#include <webp/decode.h>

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

// libpng's simple reader on a file that is a large opaque picture; Ok() is
// false for any other file.
class PngReader {
public:
    PngReader(const std::string& path, int minPixels) {
        mImage.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_file(&mImage, path.c_str()) == 0) {
            return;
        }
        mSize = {static_cast<int>(mImage.width), static_cast<int>(mImage.height)};
        mOk = (mImage.format & PNG_FORMAT_FLAG_ALPHA) == 0 && LargeEnough(mSize, minPixels);
    }
    ~PngReader() { png_image_free(&mImage); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool Ok() const { return mOk; }
    PixelSize Size() const { return mSize; }
    // ARGB8888 is B, G, R, A in memory on a little-endian machine, and A is
    // opaque for a file without alpha. 8-bit files are copied without any
    // colour or gamma change, as the general loader does.
    bool ReadInto(void* pixels, int pitch) {
        mImage.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
        return png_image_finish_read(&mImage, nullptr, pixels, pitch, nullptr) != 0;
    }

private:
    png_image mImage{};
    PixelSize mSize;
    bool mOk = false;
};

TexturePtr DecodePng(SDL_Renderer* renderer, const std::string& path, int minPixels, PixelSize& size) {
    PngReader png(path, minPixels);
    if (!png.Ok()) {
        return nullptr;
    }
    LockedTexture texture(renderer, png.Size());
    if (!texture.Ok() || !png.ReadInto(texture.Pixels(), texture.Pitch())) {
        return nullptr;
    }
    size = png.Size();
    return texture.Finish();
}

// libpng's errors end in a jump back; its words are the general loader's to say.
[[noreturn]] void PngFails(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void PngWarns(png_structp, png_const_charp) {}

// Reads a large opaque PNG to its end one row at a time; its size when it decodes.
std::optional<PixelSize> CheckPngRowByRow(const std::string& path, int minPixels) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngFails, &PngWarns);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    png_bytep volatile row = nullptr;
    volatile int width = 0;
    volatile int height = 0;
    volatile bool decoded = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        const bool opaque = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) == 0 &&
                            png_get_valid(png, info, PNG_INFO_tRNS) == 0;
        width = static_cast<int>(png_get_image_width(png, info));
        height = static_cast<int>(png_get_image_height(png, info));
        if (opaque && LargeEnough({width, height}, minPixels)) {
            const int passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
            row = static_cast<png_bytep>(png_malloc(png, png_get_rowbytes(png, info)));
            for (int pass = 0; pass < passes; ++pass) {
                for (int y = 0; y < height; ++y) {
                    png_read_row(png, row, nullptr);
                }
            }
            png_read_end(png, nullptr);
            decoded = true;
        }
    }
    if (row != nullptr) {
        png_free(png, row);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return decoded ? std::optional<PixelSize>(PixelSize{width, height}) : std::nullopt;
}

bool Fits(PixelSize size, PixelSize within) {
    return size.width > 0 && size.height > 0 && size.width <= within.width && size.height <= within.height;
}

std::size_t RowBytes(PixelSize size) {
    return static_cast<std::size_t>(size.width) * 4;
}
std::size_t Rows(PixelSize size) {
    return static_cast<std::size_t>(size.height);
}

using Pixels = std::unique_ptr<std::uint8_t, OpaquePicture::Free>;

Pixels Allocate(PixelSize size) {
    return Pixels{static_cast<std::uint8_t*>(std::malloc(RowBytes(size) * Rows(size)))};
}

// Shrinks ARGB8888 `pixels` of `from` (rows packed) to `to` in the same
// memory. SDL's stretch walks the target rows top down and left to right, and
// on a shrink every source pixel it still reads lies at or after the place
// being written, so the result equals a stretch into a separate picture (the
// tests hold it to that).
bool StretchInPlace(std::uint8_t* pixels, PixelSize from, PixelSize to) {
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
    if (!shrinkTo || *shrinkTo == full || !Fits(*shrinkTo, full)) {
        return picture;
    }
    if (!StretchInPlace(picture.pixels.get(), full, *shrinkTo)) {
        return std::nullopt;
    }
    // The rows past the scaled picture go back at once (a buffer this large
    // is mapped, so shrinking it unmaps its tail).
    picture.size = *shrinkTo;
    if (auto* shrunk = static_cast<std::uint8_t*>(
            std::realloc(picture.pixels.get(), RowBytes(picture.size) * Rows(picture.size)))) {
        static_cast<void>(picture.pixels.release());
        picture.pixels.reset(shrunk);
    }
    return picture;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path, std::size_t most) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(most);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(most));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return bytes;
}

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The size of a large opaque WebP picture from (at least) its first bytes.
std::optional<PixelSize> WebpOpaqueSize(const std::vector<std::uint8_t>& bytes, int minPixels) {
    WebPBitstreamFeatures features{};
    if (bytes.empty() || WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK ||
        features.has_alpha != 0 || SDL_BYTEORDER != SDL_LIL_ENDIAN) {
        return std::nullopt;
    }
    const PixelSize found{features.width, features.height};
    if (!LargeEnough(found, minPixels)) {
        return std::nullopt;
    }
    return found;
}

TexturePtr DecodeWebp(SDL_Renderer* renderer, const std::string& path, int minPixels, PixelSize& size) {
    const std::vector<std::uint8_t> bytes = ReadWhole(path);
    const std::optional<PixelSize> found = WebpOpaqueSize(bytes, minPixels);
    if (!found) {
        return nullptr;
    }
    LockedTexture texture(renderer, *found);
    const auto capacity = static_cast<std::size_t>(texture.Pitch()) * static_cast<std::size_t>(found->height);
    if (!texture.Ok() ||
        WebPDecodeBGRAInto(bytes.data(), bytes.size(), static_cast<std::uint8_t*>(texture.Pixels()), capacity,
                           texture.Pitch()) == nullptr) {
        return nullptr;
    }
    size = *found;
    return texture.Finish();
}

std::optional<OpaquePicture> DecodeWebpPicture(const std::string& path, int minPixels,
                                               std::optional<PixelSize> shrinkTo) {
    const std::vector<std::uint8_t> bytes = ReadWhole(path);
    const std::optional<PixelSize> found = WebpOpaqueSize(bytes, minPixels);
    WebPDecoderConfig config;
    if (!found || WebPInitDecoderConfig(&config) == 0) {
        return std::nullopt;
    }
    const PixelSize size = shrinkTo && Fits(*shrinkTo, *found) ? *shrinkTo : *found;
    OpaquePicture picture{Allocate(size), size, *found};
    if (!picture.pixels) {
        return std::nullopt;
    }
    config.options.use_scaling = size == *found ? 0 : 1;
    config.options.scaled_width = size.width;
    config.options.scaled_height = size.height;
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = picture.pixels.get();
    config.output.u.RGBA.stride = size.width * 4;
    config.output.u.RGBA.size = RowBytes(size) * Rows(size);
    const bool decoded = WebPDecode(bytes.data(), bytes.size(), &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    return decoded ? std::optional<OpaquePicture>(std::move(picture)) : std::nullopt;
}

TexturePtr DecodeWebpAtSize(SDL_Renderer* renderer, const std::string& path, int minPixels, PixelSize to) {
    const std::vector<std::uint8_t> bytes = ReadWhole(path);
    const std::optional<PixelSize> found = WebpOpaqueSize(bytes, minPixels);
    WebPDecoderConfig config;
    if (!found || !Fits(to, *found) || WebPInitDecoderConfig(&config) == 0) {
        return nullptr;
    }
    LockedTexture texture(renderer, to);
    if (!texture.Ok()) {
        return nullptr;
    }
    config.options.use_scaling = 1;
    config.options.scaled_width = to.width;
    config.options.scaled_height = to.height;
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = static_cast<std::uint8_t*>(texture.Pixels());
    config.output.u.RGBA.stride = texture.Pitch();
    config.output.u.RGBA.size =
        static_cast<std::size_t>(texture.Pitch()) * static_cast<std::size_t>(to.height);
    const bool decoded = WebPDecode(bytes.data(), bytes.size(), &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    return decoded ? texture.Finish() : nullptr;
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

std::optional<PixelSize> OpaqueSizeOf(const std::string& path, int minPixels) {
    if (EndsWith(path, ".png")) {
        const PngReader png(path, minPixels);
        return png.Ok() ? std::optional<PixelSize>(png.Size()) : std::nullopt;
    }
    if (EndsWith(path, ".webp")) {
        constexpr std::size_t HEADER_BYTES = 4096;  // the features are in the first chunk
        return WebpOpaqueSize(ReadBytes(path, HEADER_BYTES), minPixels);
    }
    return std::nullopt;
}

std::optional<PixelSize> CheckOpaque(const std::string& path, int minPixels) {
    if (EndsWith(path, ".png")) {
        return CheckPngRowByRow(path, minPixels);
    }
    if (!EndsWith(path, ".webp")) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes = ReadWhole(path);
    const std::optional<PixelSize> found = WebpOpaqueSize(bytes, minPixels);
    WebPDecoderConfig config;
    if (!found || WebPInitDecoderConfig(&config) == 0) {
        return std::nullopt;
    }
    // Every row is decoded on the way to a picture of a few pixels.
    constexpr int SIDE = 4;
    std::uint8_t tiny[SIDE * SIDE * 4];
    config.options.use_scaling = 1;
    config.options.scaled_width = SIDE;
    config.options.scaled_height = SIDE;
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = tiny;
    config.output.u.RGBA.stride = SIDE * 4;
    config.output.u.RGBA.size = sizeof(tiny);
    const bool decoded = WebPDecode(bytes.data(), bytes.size(), &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    return decoded ? found : std::nullopt;
}

TexturePtr DecodeOpaqueAtSize(SDL_Renderer* renderer, const std::string& path, int minPixels,
                              PixelSize size) {
    if (EndsWith(path, ".png")) {
        const auto picture = DecodePngPicture(path, minPixels, size);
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
                                                 std::optional<PixelSize> shrinkTo) {
    if (EndsWith(path, ".png")) {
        return DecodePngPicture(path, minPixels, shrinkTo);
    }
    if (EndsWith(path, ".webp")) {
        return DecodeWebpPicture(path, minPixels, shrinkTo);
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
    LockedTexture texture(renderer, picture.size);
    if (!texture.Ok()) {
        return nullptr;
    }
    auto* row = static_cast<std::uint8_t*>(texture.Pixels());
    const auto texturePitch = static_cast<std::size_t>(texture.Pitch());
    for (std::size_t y = 0; y < Rows(picture.size); ++y) {
        std::memcpy(row + y * texturePitch, picture.pixels.get() + y * RowBytes(picture.size),
                    RowBytes(picture.size));
    }
    return texture.Finish();
}

}  // namespace platform
