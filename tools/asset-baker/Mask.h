// A grey coverage grid (0..1), the form text glyphs take between the font and the canvas.
#pragma once

#include <vector>

namespace Tools {

struct Box {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
};

class Mask {
public:
    Mask(int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    float At(int x, int y) const;
    void Set(int x, int y, float coverage);
    // Bilinear sample at a point in pixel units (pixel centres at +0.5); 0 outside.
    float Sample(float x, float y) const;
    // The tight box around every pixel above a small threshold; empty box for a blank mask.
    Box InkBounds() const;

private:
    int mWidth;
    int mHeight;
    std::vector<float> mCoverage;
};

}  // namespace Tools
