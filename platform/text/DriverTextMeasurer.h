#pragma once

#include "platform/text/TextMeasurer.h"

namespace platform {

class Resources;

// Measures text with the driver's fonts at one pixel per layout unit, so a
// layout does not change with the window size (drawing at another scale uses
// a proportionally sized font).
class DriverTextMeasurer final : public TextMeasurer {
public:
    explicit DriverTextMeasurer(Resources& resources) : mResources(resources) {}

    float Width(std::string_view text, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override;

private:
    Resources& mResources;
};

}  // namespace platform
