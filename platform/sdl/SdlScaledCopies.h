#pragma once

#include <SDL.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/sdl/SdlDeleters.h"

namespace platform {

// Large opaque images (the felts) scaled once to the pixel size they are drawn
// at, so a frame copies them 1:1 instead of rescaling every frame. The copy is
// made by the same renderer with the same filter, so its pixels are the ones a
// direct scaled draw at a whole-pixel position gives. One copy per image: a new
// size (the window was resized) replaces it.
class SdlScaledCopies {
public:
    // Images smaller than this many pixels are cheap to scale and are not copied.
    static constexpr int MIN_PIXELS = 512 * 512;

    explicit SdlScaledCopies(SDL_Renderer* renderer) : mRenderer(renderer) {}

    // The copy of `image` (a texture of `imageSize`) at `size`; null when it
    // cannot be made. Call between frames' draws only with no clip set: making
    // a copy switches the render target and back.
    SDL_Texture* Get(ImageHandle image, SDL_Texture* texture, PixelSize imageSize, PixelSize size);
    // Keeps `texture` (made elsewhere, with the same pixels) as the copy of
    // `image` at `size`; returns it.
    SDL_Texture* Put(ImageHandle image, PixelSize size, TexturePtr texture);
    // The copy of `image` at `size`, when there is one.
    SDL_Texture* Find(ImageHandle image, PixelSize size) const {
        const auto found = mCopies.find(image.id);
        return found != mCopies.end() && found->second.size == size ? found->second.texture.get() : nullptr;
    }
    // The images that have a copy.
    std::vector<ImageHandle> Images() const {
        std::vector<ImageHandle> images;
        for (const auto& [id, copy] : mCopies) {
            images.push_back(ImageHandle{id});
        }
        return images;
    }
    // Drops the copy of `image`, if there is one.
    void Forget(ImageHandle image) { mCopies.erase(image.id); }
    static bool Worthwhile(PixelSize imageSize, PixelSize size) {
        return imageSize.width * imageSize.height >= MIN_PIXELS && !(imageSize == size);
    }

private:
    static SDL_Texture* DrawnOneToOne(SDL_Texture* copy);

    struct Copy {
        PixelSize size;
        TexturePtr texture;
    };
    SDL_Renderer* mRenderer;
    std::map<std::uint32_t, Copy> mCopies;  // by image handle id
};

}  // namespace platform
