#include "platform/sdl/SdlOpaqueFiles.h"

#include <SDL.h>
#include <webp/decode.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>
#include <thread>

namespace platform {

using namespace opaque_files;

namespace opaque_files {

namespace {

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The RIFF pictures of `fileSize` bytes, one after the other, by their
// headers alone: `head(at, bytes)` gives up to `bytes` bytes from `at` (fewer
// at the end). `complete` is false when the last is cut short or something
// else follows. None unless the first is an opaque WebP picture.
template <class Head>
std::optional<std::vector<WebpStrip>> SplitIntoStrips(std::size_t fileSize, Head head, bool& complete) {
    constexpr std::size_t RIFF_HEADER = 12;  // "RIFF", the size of what follows, "WEBP"
    constexpr std::size_t HEADERS = 64;      // holds what WebPGetFeatures reads, in any WebP form
    std::vector<WebpStrip> strips;
    complete = true;
    for (std::size_t at = 0; at < fileSize;) {
        const std::span<const std::uint8_t> bytes = head(at, HEADERS);
        if (bytes.size() < RIFF_HEADER || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
            std::memcmp(bytes.data() + 8, "WEBP", 4) != 0) {
            complete = false;
            break;
        }
        std::size_t length = 8 + static_cast<std::size_t>(LittleEndian32(bytes.data() + 4));
        if (length > fileSize - at) {
            length = fileSize - at;
            complete = false;
        }
        WebPBitstreamFeatures features{};
        if (WebPGetFeatures(bytes.data(), std::min(bytes.size(), length), &features) != VP8_STATUS_OK ||
            features.has_alpha != 0) {
            complete = false;
            break;
        }
        strips.push_back({at, length, {features.width, features.height}});
        at += length;
    }
    if (strips.empty()) {
        return std::nullopt;
    }
    return strips;
}

// The picture the strips make: all of one width, top to bottom. None when they
// differ or it is not large.
std::optional<PixelSize> PictureOfStrips(const std::vector<WebpStrip>& strips, int minPixels) {
    PixelSize size{strips.front().size.width, 0};
    for (const WebpStrip& strip : strips) {
        if (strip.size.width != size.width) {
            return std::nullopt;
        }
        size.height += strip.size.height;
    }
    return LargeEnough(size, minPixels) ? std::optional<PixelSize>(size) : std::nullopt;
}

// The size of a large opaque WebP picture (strips or not) from its headers,
// without reading the rest of the file.
std::optional<PixelSize> WebpSizeOf(const std::string& path, int minPixels) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) {
        return std::nullopt;  // as ReadWebpFelt: not decoded as a felt there
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return std::nullopt;
    }
    const auto fileSize = static_cast<std::size_t>(file.tellg());
    std::vector<std::uint8_t> buffer;
    const auto head = [&](std::size_t at, std::size_t bytes) {
        buffer.resize(std::min(bytes, fileSize - at));
        file.clear();
        file.seekg(static_cast<std::streamoff>(at));
        file.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        buffer.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
        return std::span<const std::uint8_t>(buffer);
    };
    bool complete = false;
    const auto strips = SplitIntoStrips(fileSize, head, complete);
    return strips ? PictureOfStrips(*strips, minPixels) : std::nullopt;
}

// Decodes one strip into `rows` rows of `width` pixels at `pixels`.
bool DecodeStrip(const WebpFelt& felt, const WebpStrip& strip, int width, int rows, std::uint8_t* pixels,
                 int pitch) {
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) == 0) {
        return false;
    }
    config.options.use_scaling = strip.size == PixelSize{width, rows} ? 0 : 1;
    config.options.scaled_width = width;
    config.options.scaled_height = rows;
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels;
    config.output.u.RGBA.stride = pitch;
    config.output.u.RGBA.size = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rows);
    const bool decoded = WebPDecode(&felt.bytes[strip.offset], strip.length, &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    return decoded;
}

}  // namespace

std::optional<WebpFelt> ReadWebpFelt(const std::string& path, int minPixels) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) {
        return std::nullopt;  // the pixels are written as B, G, R, A bytes
    }
    WebpFelt felt{ReadWhole(path), {}, {}, false};
    const auto head = [&felt](std::size_t at, std::size_t bytes) {
        return std::span<const std::uint8_t>(felt.bytes).subspan(at, std::min(bytes, felt.bytes.size() - at));
    };
    auto strips = SplitIntoStrips(felt.bytes.size(), head, felt.complete);
    const auto size = strips ? PictureOfStrips(*strips, minPixels) : std::nullopt;
    if (!size) {
        return std::nullopt;
    }
    felt.strips = std::move(*strips);
    felt.size = *size;
    return felt;
}

bool DecodeWebpFeltInto(const WebpFelt& felt, PixelSize to, std::uint8_t* pixels, int pitch, int threads) {
    if (!felt.complete || !Fits(to, felt.size)) {
        return false;
    }
    // Strip by strip: a strip's rows of the result are its share of them.
    struct Part {
        const WebpStrip* strip;
        int firstRow;
        int rows;
    };
    std::vector<Part> parts;
    long long top = 0;
    int firstRow = 0;
    for (const WebpStrip& strip : felt.strips) {
        top += strip.size.height;
        const auto endRow = static_cast<int>(top * to.height / felt.size.height);
        if (endRow > firstRow) {
            parts.push_back({&strip, firstRow, endRow - firstRow});
        }
        firstRow = endRow;
    }
    // The strips' rows do not overlap: they decode independently.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> decoded{true};
    const auto decodeParts = [&] {
        for (std::size_t i = next++; i < parts.size(); i = next++) {
            const Part& part = parts[i];
            if (!DecodeStrip(
                    felt, *part.strip, to.width, part.rows,
                    pixels + static_cast<std::size_t>(part.firstRow) * static_cast<std::size_t>(pitch),
                    pitch)) {
                decoded = false;
            }
        }
    };
    std::vector<std::thread> helpers;
    const auto wanted = std::min(parts.size(), static_cast<std::size_t>(std::max(threads, 1)));
    while (helpers.size() + 1 < wanted) {
        try {
            helpers.emplace_back(decodeParts);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones there share the strips
        }
    }
    decodeParts();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    return decoded;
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
        return WebpSizeOf(path, minPixels);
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
    const auto felt = ReadWebpFelt(path, minPixels);
    if (!felt || !felt->complete) {
        return std::nullopt;
    }
    // Every row of every strip is decoded on the way to a picture of a few pixels.
    constexpr int SIDE = 4;
    std::uint8_t tiny[SIDE * SIDE * 4];
    for (const WebpStrip& strip : felt->strips) {
        if (!DecodeStrip(*felt, strip, SIDE, SIDE, tiny, SIDE * 4)) {
            return std::nullopt;
        }
    }
    return felt->size;
}

}  // namespace platform
