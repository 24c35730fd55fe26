#pragma once

#include <optional>
#include <string>

#include "platform/sdl/SdlDeleters.h"
#include "platform/sdl/SdlOpaqueDecode.h"

namespace platform {

// Pictures of the first scene decoded before it asks for them, so that they do
// not hold back the first frame: by worker threads on a desktop
// (SdlImagePrefetch), by the browser itself in a page (web/PagePictures).
class SdlEarlyImages {
public:
    struct Decoded {
        SurfacePtr surface;
        std::optional<OpaquePicture> felt;
    };

    SdlEarlyImages() = default;
    virtual ~SdlEarlyImages() = default;
    SdlEarlyImages(const SdlEarlyImages&) = delete;
    SdlEarlyImages& operator=(const SdlEarlyImages&) = delete;

    // The decoded image of `path` (a surface, or a felt's pixels), given out
    // once. Empty when `path` was not asked for or could not be decoded (the
    // caller loads it itself and reports why).
    virtual Decoded Take(const std::string& path) = 0;
    // Whether every image asked for has been taken (or failed to decode).
    virtual bool AllTaken() = 0;
};

}  // namespace platform
