#pragma once

#include <SDL.h>

#include "platform/DriverTypes.h"

namespace platform {

// A [0, 1] component as SDL's 0 … 255 byte, clamped and rounded.
Uint8 ToColorByte(float component);
SDL_Color ToSdlColor(const Color& color);

}  // namespace platform
