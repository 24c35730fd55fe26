#include "platform/sdl/SdlColor.h"

#include <algorithm>
#include <cmath>

namespace platform {

Uint8 ToColorByte(float component) {
    // NaN would survive clamp; treat it as nothing.
    if (std::isnan(component)) {
        return 0;
    }
    return static_cast<Uint8>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdlColor(const Color& color) {
    return {ToColorByte(color.r), ToColorByte(color.g), ToColorByte(color.b), ToColorByte(color.a)};
}

}  // namespace platform
