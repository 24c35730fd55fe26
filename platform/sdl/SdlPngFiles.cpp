/*
 * Moves pictures between PNG files and SDL surfaces through libpng's simplified API, with libpng
 * working directly on the surface's own pixel memory. Loading has two stages: the header gives the
 * size and format for the surface, then the rows are decoded into it. Saving first converts to a
 * byte layout libpng accepts. On failure both directions fill in the caller's error text, which
 * success leaves untouched.
 */
#include "platform/sdl/SdlPngFiles.h"

#include <png.h>

namespace platform {

namespace {

std::string ReasonOf(const png_image& image) {
    return image.message[0] != '\0' ? std::string(image.message) : std::string("not a readable PNG file");
}

}  // namespace

SurfacePtr LoadPngSurface(const std::string& path, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        error = ReasonOf(image);
        png_image_free(&image);
        return nullptr;
    }
    // Read before the next assignment replaces the file's format with the requested one.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // B, G, R, A bytes are ARGB8888 on a little-endian machine, A, R, G, B on a big-endian one.
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    SurfacePtr surface{
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height), 32,
                                       alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888)};
    if (!surface) {
        error = SDL_GetError();
        // The begun read still holds libpng's state here, because only finishing or freeing
        // releases it.
        png_image_free(&image);
        return nullptr;
    }
    // The pitch tells libpng where each surface row starts. Four bytes are written per pixel even
    // without alpha, which fits RGB888's unused fourth byte.
    if (png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr) == 0) {
        error = ReasonOf(image);
        png_image_free(&image);
        return nullptr;
    }
    return surface;
}

bool SavePngSurface(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (surface == nullptr) {
        error = "no picture";
        return false;
    }
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format);
    // R, G, B (, A) bytes in memory, as libpng takes them.
    const SurfacePtr bytes{
        SDL_ConvertSurfaceFormat(surface, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0)};
    if (!bytes) {
        error = SDL_GetError();
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bytes->w);
    image.height = static_cast<png_uint_32>(bytes->h);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Rows may be padded: five RGB pixels take 15 bytes but can have a pitch of 16, so the stride
    // must be passed.
    if (png_image_write_to_file(&image, path.c_str(), 0, bytes->pixels, bytes->pitch, nullptr) == 0) {
        error = ReasonOf(image);
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace platform
