#include "platform/sdl/SdlOpaqueFiles.h"

#include <SDL.h>
#include <webp/decode.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace platform {

using namespace opaque_files;

namespace opaque_files {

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

}  // namespace opaque_files

namespace {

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

}  // namespace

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

}  // namespace platform
