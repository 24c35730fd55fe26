// Colours and paints for the baker's canvas: floats 0..1, straight alpha.
#pragma once

#include <cstdint>
#include <functional>

namespace Tools {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// 0xRRGGBB as written in a palette, with an opacity.
Color Hex(std::uint32_t rgb, float alpha = 1.0f);
// Linear blend from a (t = 0) to b (t = 1), channels and opacity alike.
Color Mix(Color a, Color b, float t);
// The same colour with its red, green and blue scaled (1 keeps it, < 1 darkens).
Color Shade(Color c, float factor);
Color WithAlpha(Color c, float alpha);

// A paint gives the colour at a point of the canvas (pixel units, y down).
using Paint = std::function<Color(float x, float y)>;

Paint Solid(Color c);
// Top colour at y0, bottom colour at y1, clamped outside, smooth in between.
Paint VerticalGradient(Color top, Color bottom, float y0, float y1);

}  // namespace Tools
