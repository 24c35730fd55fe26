/*
 * Stores coverage row by row in one flat array and answers two questions about it: how much ink
 * lies at a point between pixels, and where the ink begins and ends. Both read through a lookup
 * that gives 0 outside the grid, so sampling across an edge fades out instead of failing.
 */
#include "tools/asset-baker/Mask.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Tools {

Mask::Mask(int width, int height)
    : mWidth(width),
      mHeight(height),
      mCoverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f) {}

float Mask::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        return 0.0f;
    }
    return mCoverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) +
                     static_cast<std::size_t>(x)];
}

// Unlike At, this does not check its range: x and y must lie inside the mask.
void Mask::Set(int x, int y, float coverage) {
    mCoverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)] =
        coverage;
}

float Mask::Sample(float x, float y) const {
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    // Floor, not a cast, which would round towards zero: x = 0.2 gives fx = -0.3, cell -1 and
    // weight 0.7 for pixel 0.
    const float floorX = std::floor(fx);
    const float floorY = std::floor(fy);
    const int ix = static_cast<int>(floorX);
    const int iy = static_cast<int>(floorY);
    const float tx = fx - floorX;
    const float ty = fy - floorY;
    const float top = At(ix, iy) * (1.0f - tx) + At(ix + 1, iy) * tx;
    const float bottom = At(ix, iy + 1) * (1.0f - tx) + At(ix + 1, iy + 1) * tx;
    return top * (1.0f - ty) + bottom * ty;
}

Box Mask::InkBounds() const {
    // Drops the faintest edge pixels: an alpha of 5 of 255 (0.0196) is ignored, 6 (0.0235) counts.
    constexpr float INK = 0.02f;
    int minX = mWidth;
    int minY = mHeight;
    int maxX = -1;
    int maxY = -1;
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            if (At(x, y) > INK) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return {};
    }
    // The far edges lie one past the last inked pixel: columns 3 to 7 give 3 and 8, a width of 5.
    return {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX + 1),
            static_cast<float>(maxY + 1)};
}

}  // namespace Tools
