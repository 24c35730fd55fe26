#pragma once

#include "common/core/Vector2.h"
#include "platform/DriverTypes.h"

namespace platform {

// How the layout canvas (reference 1920 x 1080 units, y up, origin at the
// centre) maps onto the window's pixels (origin top-left, y down).
//   Expand: the reference canvas fits inside the window at the largest scale,
//           and the visible layout area grows in the spare direction (a tall
//           phone sees more height). Nothing is cut and nothing is black.
//   Letterbox: only the reference canvas is shown, centred, with black bars.
enum class ViewMode { Expand, Letterbox };

struct ViewMapping {
    static constexpr Game::Vector2 REFERENCE_CANVAS{1920.0f, 1080.0f};

    float scale = 1.0f;                       // pixels per layout unit
    PixelPoint origin{960.0f, 540.0f};        // the pixel of layout point (0, 0)
    Game::Vector2 canvas = REFERENCE_CANVAS;  // the visible layout area, units
    PixelRect viewport{0, 0, 1920, 1080};     // the pixels showing the canvas

    static ViewMapping Compute(PixelSize drawable, ViewMode mode);

    PixelPoint ToPixels(Game::Vector2 point) const {
        return {origin.x + point.x * scale, origin.y - point.y * scale};
    }
    Game::Vector2 ToLayout(PixelPoint pixel) const {
        return {(pixel.x - origin.x) / scale, (origin.y - pixel.y) / scale};
    }
};

}  // namespace platform
