/*
 * Works out one uniform scale and a centred origin from the drawable's size, then the canvas and
 * viewport that go with the chosen mode.
 */
#include "platform/elements/ViewMapping.h"

#include <algorithm>
#include <cmath>

namespace platform {

ViewMapping ViewMapping::Compute(PixelSize drawable, ViewMode mode) {
    ViewMapping view;
    // At least one pixel, so a window of zero size still gives a scale that can be divided by.
    const float width = static_cast<float>(std::max(1, drawable.width));
    const float height = static_cast<float>(std::max(1, drawable.height));
    view.scale = std::min(width / REFERENCE_CANVAS.x, height / REFERENCE_CANVAS.y);
    view.origin = {width * 0.5f, height * 0.5f};
    if (mode == ViewMode::Expand) {
        view.canvas = {width / view.scale, height / view.scale};
        view.viewport = {0, 0, drawable.width, drawable.height};
    } else {
        view.canvas = REFERENCE_CANVAS;
        const int shownWidth = static_cast<int>(std::lround(REFERENCE_CANVAS.x * view.scale));
        const int shownHeight = static_cast<int>(std::lround(REFERENCE_CANVAS.y * view.scale));
        // A 2400 x 1080 window has scale 1 and leaves (2400 - 1920) / 2 = 240 pixels on each side.
        view.viewport = {(drawable.width - shownWidth) / 2, (drawable.height - shownHeight) / 2, shownWidth,
                         shownHeight};
    }
    return view;
}

}  // namespace platform
