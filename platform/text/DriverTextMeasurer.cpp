/*
 * Measures text with the driver's fonts, which come in whole pixel sizes, and scales the result to
 * the fractional size asked for. Where no usable font is found, both methods fall back to
 * FixedWidthMeasurer, so a layout still gets a measure.
 */
#include "platform/text/DriverTextMeasurer.h"

#include <algorithm>
#include <cmath>

#include "platform/files/Resources.h"

namespace platform {

namespace {
int PixelSizeOf(float fontSize) {
    // At least 1, because both methods divide by it. Size 12.4 measures at 12, and a width of 60
    // there becomes 62.
    return std::max(1, static_cast<int>(std::lround(fontSize)));
}
}  // namespace

float DriverTextMeasurer::Width(std::string_view text, float fontSize, bool bold) const {
    if (text.empty()) {
        return 0.0f;
    }
    const int pixelSize = PixelSizeOf(fontSize);
    const FontInfo font = mResources.GetFont(pixelSize, bold ? FontStyle::Bold : FontStyle::Regular);
    if (!font.handle.IsValid()) {
        return FixedWidthMeasurer().Width(text, fontSize, bold);
    }
    // Measured at the rounded size, scaled back to the asked size.
    return mResources.GetDriver().MeasureText(font.handle, text).x * fontSize / static_cast<float>(pixelSize);
}

float DriverTextMeasurer::LineHeight(float fontSize) const {
    const int pixelSize = PixelSizeOf(fontSize);
    const FontInfo font = mResources.GetFont(pixelSize, FontStyle::Regular);
    if (!font.handle.IsValid() || font.lineHeight <= 0.0f) {
        return FixedWidthMeasurer().LineHeight(fontSize);
    }
    return font.lineHeight * fontSize / static_cast<float>(pixelSize);
}

}  // namespace platform
