#include "tools/asset-baker/Backgrounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "tools/asset-baker/Random.h"

namespace Tools {
namespace {

constexpr std::uint64_t FELT_SEED = 0x5EED'F317ull;
constexpr int SWATCH_FACTOR = 8;  // 240x135

struct Felt {
    std::string name;
    Color centre;
    Color edge;
};

float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Value noise in [0, 1): lattice values every `cell` pixels, blended smoothly between.
float ValueNoise(float x, float y, float cell, std::uint64_t seed) {
    const float gx = x / cell;
    const float gy = y / cell;
    const float fx = std::floor(gx);
    const float fy = std::floor(gy);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const float tx = Smooth(gx - fx);
    const float ty = Smooth(gy - fy);
    const float top = LatticeValue(ix, iy, seed) * (1.0f - tx) + LatticeValue(ix + 1, iy, seed) * tx;
    const float bottom =
        LatticeValue(ix, iy + 1, seed) * (1.0f - tx) + LatticeValue(ix + 1, iy + 1, seed) * tx;
    return top * (1.0f - ty) + bottom * ty;
}

// Brightness change of the cloth at a pixel, around 0: broad mottling, a woven
// grain and per-pixel fuzz. Kept small; the felt should read as a surface, not a pattern.
float Texture(float x, float y) {
    const float mottle = (ValueNoise(x, y, 240.0f, FELT_SEED) - 0.5f) * 0.05f +
                         (ValueNoise(x, y, 70.0f, FELT_SEED + 1) - 0.5f) * 0.03f;
    // Fibres: stretched noise along two crossing directions.
    const float weaveA = ValueNoise(x * 0.35f + y, y * 0.35f - x, 3.0f, FELT_SEED + 2) - 0.5f;
    const float weaveB = ValueNoise(x - y * 0.35f, y + x * 0.35f, 3.0f, FELT_SEED + 3) - 0.5f;
    const float fuzz =
        LatticeValue(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), FELT_SEED + 4) - 0.5f;
    return mottle + (weaveA + weaveB) * 0.04f + fuzz * 0.035f;
}

// 1 in the lit middle of the table, falling off softly towards the corners.
float Light(float x, float y) {
    const float dx = (x / BACKGROUND_WIDTH - 0.5f) * 2.0f;
    const float dy = (y / BACKGROUND_HEIGHT - 0.5f) * 2.0f;
    const float r = std::sqrt(dx * dx * 0.8f + dy * dy);
    return 1.0f - Smooth(std::clamp((r - 0.25f) / 1.1f, 0.0f, 1.0f));
}

Canvas FeltImage(const Felt& felt) {
    Canvas canvas(BACKGROUND_WIDTH, BACKGROUND_HEIGHT);
    canvas.Generate([&felt](float x, float y) {
        const Color base = Mix(felt.edge, felt.centre, Light(x, y));
        const Color c = Shade(base, 1.0f + Texture(x, y));
        return Color{c.r, c.g, c.b, 1.0f};
    });
    return canvas;
}

}  // namespace

void BakeBackgrounds(OutputFolder& out) {
    const Felt felts[] = {
        {"red", Hex(0x9A2230), Hex(0x3E0A12)},
        {"green", Hex(0x1F7F4A), Hex(0x0A3019)},
        {"blue", Hex(0x1E5A99), Hex(0x0A2142)},
        {"purple", Hex(0x5E3187), Hex(0x220E36)},
    };
    // One thread per felt: they are independent, and each pixel depends only on its place.
    std::vector<std::future<void>> jobs;
    for (const Felt& felt : felts) {
        jobs.push_back(std::async(std::launch::async, [&out, &felt] {
            const Canvas image = FeltImage(felt);
            out.SavePng("Backgrounds/" + felt.name + ".png", image);
            // The menu's colour choices show the felt small; a full-size copy
            // there would cost 8 MB of texture per choice.
            out.SavePng("UI/Swatches/" + felt.name + ".png", image.Downsampled(SWATCH_FACTOR));
        }));
    }
    for (std::future<void>& job : jobs) {
        job.get();
    }
}

}  // namespace Tools
