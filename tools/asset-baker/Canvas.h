// The baker's drawing surface: premultiplied float RGBA, so that layering and
// downsampling stay exact; converted to 8-bit only when saved.
#pragma once

#include <functional>
#include <vector>

#include "tools/asset-baker/Color.h"
#include "tools/asset-baker/Mask.h"
#include "tools/asset-baker/Shapes.h"

namespace Tools {

// How much of the pixel at a point is covered, 0..1.
using Coverage = std::function<float(float x, float y)>;

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    Box Bounds() const;
    // Straight-alpha colour of one pixel.
    Color At(int x, int y) const;

    // Paints over the pixels a shape covers, with exact anti-aliased edges.
    void Fill(const Shape& shape, const Paint& paint);
    void Fill(const Shape& shape, Color color);
    // Like Fill, with an edge that fades over `softness` pixels each way (shadows, glows).
    void FillSoft(const Shape& shape, Color color, float softness);
    // The general form: coverage sampled `samples` × `samples` times per pixel inside `bounds`.
    void FillCoverage(const Coverage& coverage, const Paint& paint, Box bounds, int samples);
    // Lays the `source` part of a mask onto `target` (any scale, both axes apart), filtered.
    void DrawMask(const Mask& mask, Box source, Box target, const Paint& paint);
    // Replaces every pixel (opaque or not) with the paint's colour: for full-frame art.
    void Generate(const Paint& paint);
    // Places another canvas with its top-left corner at (x, y), source over.
    void Draw(const Canvas& source, int x, int y);
    // Keeps only what lies inside the shape (anti-aliased), e.g. to round a card's corners.
    void Clip(const Shape& shape);

    // Box-filtered to 1/factor of the size: drawing at a multiple and shrinking smooths fine detail.
    Canvas Downsampled(int factor) const;
    // 8-bit straight RGBA rows, top row first, as PNG wants them.
    std::vector<unsigned char> ToRgba8() const;
    bool IsOpaque() const;

private:
    void Blend(int x, int y, Color color, float coverage);

    struct Premultiplied {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };
    Premultiplied& PixelAt(int x, int y);
    const Premultiplied& PixelAt(int x, int y) const;

    int mWidth;
    int mHeight;
    std::vector<Premultiplied> mPixels;
};

}  // namespace Tools
