#pragma once

#include <SDL.h>
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DriverTypes.h"

namespace platform {

// Large opaque pictures (felts) as files: PNG or WebP without an alpha channel
// and of at least `minPixels` pixels. Anything else is left to the general
// loader, as is a file that fails here (which then reports why).

// The size of such a picture, from its header alone; none for any other file.
std::optional<PixelSize> OpaqueSizeOf(const std::string& path, int minPixels);

// Whether such a picture decodes to its end, holding one row of it at a time
// (PNG) or the decoder's own picture and a tiny output (WebP); its size when
// it does. None for any other file, and for one that fails.
std::optional<PixelSize> CheckOpaque(const std::string& path, int minPixels);

namespace opaque_files {

inline bool LargeEnough(PixelSize size, int minPixels) {
    return size.width > 0 && size.height > 0 &&
           static_cast<long long>(size.width) * size.height >= static_cast<long long>(minPixels);
}

inline bool Fits(PixelSize size, PixelSize within) {
    return size.width > 0 && size.height > 0 && size.width <= within.width && size.height <= within.height;
}

inline std::size_t RowBytes(PixelSize size) {
    return static_cast<std::size_t>(size.width) * 4;
}
inline std::size_t Rows(PixelSize size) {
    return static_cast<std::size_t>(size.height);
}

inline bool EndsWith(const std::string& text, const char* ending) {
    const std::string end(ending);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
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

// A WebP felt may be stored as strips, lossless WebP pictures of the same
// width one after the other in one file, top first: libwebp's lossless decoder
// holds the whole picture it decodes, and a strip is a small part of a felt. A
// plain WebP file is one strip.
struct WebpStrip {
    std::size_t offset = 0;
    std::size_t length = 0;
    PixelSize size;
};
struct WebpFelt {
    std::vector<std::uint8_t> bytes;
    std::vector<WebpStrip> strips;
    PixelSize size;         // of the whole picture, as far as the file goes
    bool complete = false;  // false for a cut file: it does not decode
};
// The file, split into its strips, when it is a large opaque WebP picture (by
// its headers: a cut one is one too, and fails to decode).
std::optional<WebpFelt> ReadWebpFelt(const std::string& path, int minPixels);
// Decodes the felt into ARGB8888 `pixels` (rows of `pitch` bytes) at `to`, no
// larger than it: whole when `to` is its size, else each strip scaled by the
// decoder to its share of the rows. Up to `threads` strips decode at once
// (each holds about 1 MB in its decoder while it runs).
bool DecodeWebpFeltInto(const WebpFelt& felt, PixelSize to, std::uint8_t* pixels, int pitch, int threads = 1);

}  // namespace opaque_files

}  // namespace platform
