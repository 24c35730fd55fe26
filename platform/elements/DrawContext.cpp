/*
 * Turns the layout state of the element being drawn into pixel draws for the driver. The colour
 * asked for is first combined with the tint and opacity held in the context, and a draw that would
 * be fully transparent is dropped before it reaches the driver. DrawSprite passes the rotation on,
 * while FillElement reduces the shape to an upright rectangle.
 */
#include "platform/elements/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace platform {

void DrawContext::DrawSprite(const Sprite& sprite, const Color& color) const {
    const Color final = tint * color;
    const Vector2 axes = world.AxisScale();
    ImageDraw draw;
    draw.image = sprite.image;
    draw.centre = mView.ToPixels(world.Apply({0.0f, 0.0f}));
    draw.size = {size.x * axes.x * mView.scale, size.y * axes.y * mView.scale};
    // Layout angles turn counter-clockwise with y up; on screen that is the
    // same turn, which pixel space (y down) calls clockwise-negative.
    draw.rotationDegrees = -world.RotationDegrees();
    draw.tint = {final.r, final.g, final.b, 1.0f};
    // Alpha travels here while the tint's own alpha is fixed at 1, so it is handed over once.
    draw.opacity = final.a * opacity;
    draw.source = sprite.source;
    if (draw.opacity <= 0.0f || draw.size.x <= 0.0f || draw.size.y <= 0.0f) {
        return;
    }
    mDriver.DrawImage(draw);
}

void DrawContext::FillElement(const Color& color) const {
    const Color final = tint * color;
    const float alpha = final.a * opacity;
    if (alpha <= 0.0f) {
        return;
    }
    const Vector2 half = size * 0.5f;
    // The infinities let the first corner set every bound. All four corners count: a 100 by 100
    // square turned by 45 degrees spans about 141 pixels each way at scale 1.
    float minX = INFINITY;
    float minY = INFINITY;
    float maxX = -INFINITY;
    float maxY = -INFINITY;
    for (const Vector2 corner : {Vector2{-half.x, -half.y}, Vector2{half.x, -half.y}, Vector2{half.x, half.y},
                                 Vector2{-half.x, half.y}}) {
        const PixelPoint p = mView.ToPixels(world.Apply(corner));
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    mDriver.FillRect({{minX, minY}, {maxX - minX, maxY - minY}, {final.r, final.g, final.b, alpha}});
}

}  // namespace platform
