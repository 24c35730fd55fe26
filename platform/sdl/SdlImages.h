#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/sdl/SdlDeleters.h"
#include "platform/sdl/SdlImagePrefetch.h"

namespace platform {

// The loaded images as textures of one renderer; they live as long as this
// store. A path loaded twice gives the same handle.
class SdlImages {
public:
    struct Image {
        TexturePtr texture;  // null while set aside
        PixelSize size;
        bool opaque = false;  // the file has no alpha channel: drawn whole, it needs no blending
        std::string path;
        // Its file could not be read again: it is not tried (and reported) each frame.
        bool unreadable = false;
    };

    // `prefetch` (optional) holds images already being decoded.
    explicit SdlImages(SDL_Renderer* renderer, std::unique_ptr<SdlEarlyImages> prefetch = nullptr);

    // An invalid handle (and a log line) when the file cannot be read.
    ImageInfo Load(const std::string& path);
    // Null for an invalid or unknown handle.
    const Image* Find(ImageHandle handle) const;
    // The image's pixels, read from its file again when they were set aside;
    // null for an unknown handle or when the file can no longer be read
    // (which is reported once).
    SDL_Texture* Texture(ImageHandle handle);
    // Frees the pixels but keeps the image: a large picture that is drawn
    // from a scaled copy needs its own pixels only to make the next copy.
    void SetAside(ImageHandle handle);
    // On the software renderer, a large opaque picture whose pixels are set
    // aside, decoded again straight at `size` (no larger than the picture):
    // its full-size pixels never exist. Null when that does not apply.
    TexturePtr DecodeAtSize(ImageHandle handle, PixelSize size);
    // Decodes the file and lets it go (see Driver::CheckImage).
    static std::optional<PixelSize> Check(const std::string& path);

private:
    // The file's pixels as a texture, from `surface` when it was decoded
    // already; null (logged) when it cannot be read.
    TexturePtr Read(const std::string& path, SurfacePtr surface, PixelSize& size, bool& opaque) const;

    SDL_Renderer* mRenderer;
    std::unique_ptr<SdlEarlyImages> mPrefetch;
    // The software renderer's textures are plain pixels: large opaque
    // pictures are decoded straight into them, and only when first drawn (at
    // the size they are drawn at).
    bool mDecodesIntoTextures = false;
    std::vector<Image> mImages;  // handle id n is mImages[n - 1]
    std::unordered_map<std::string, ImageHandle> mByPath;
    // Felts the prefetch decoded at the size they are to be drawn at, until drawn.
    std::unordered_map<std::uint32_t, OpaquePicture> mShrunkFelts;
};

}  // namespace platform
