// A decoded PNG, for the checks: size and straight RGBA pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Tools {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

class ImageProbe {
public:
    // None when the file is missing or not an image.
    static std::optional<ImageProbe> Load(const std::filesystem::path& file);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    Rgba8 At(int x, int y) const;
    // Opacity-weighted mean colour of the visible pixels (the ink of a glyph image).
    Rgba8 InkColour() const;

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<Rgba8> mPixels;
};

}  // namespace Tools
