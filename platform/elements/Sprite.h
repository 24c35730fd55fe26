#pragma once

#include <optional>
#include <string>

#include "platform/DriverTypes.h"

namespace platform {

// A loaded image, or a part of one, ready to be drawn by an Image component.
struct Sprite {
    ImageHandle image;
    PixelSize size;                   // the pixel size of the (source part of the) image
    std::string path;                 // resource name it was loaded from, for messages
    std::optional<PixelRect> source;  // none: the whole image

    bool IsValid() const { return image.IsValid(); }
};

}  // namespace platform
