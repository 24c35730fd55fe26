#pragma once

#include <string_view>

namespace platform {

// Measures text in layout units, for laying out rich text and hit-testing its
// links. `fontSize` is the font's pixel size at a scale of one unit per pixel.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual float Width(std::string_view text, float fontSize, bool bold) const = 0;
    virtual float LineHeight(float fontSize) const = 0;
};

// The rule of the headless driver and of texts before fonts exist: every
// character (code point) is half the font size wide, a line is 1.2 sizes high.
class FixedWidthMeasurer final : public TextMeasurer {
public:
    static constexpr float CHARACTER_WIDTH = 0.5f;
    static constexpr float LINE_HEIGHT = 1.2f;

    float Width(std::string_view text, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override { return fontSize * LINE_HEIGHT; }

    static std::size_t CodePointCount(std::string_view text);
};

}  // namespace platform
