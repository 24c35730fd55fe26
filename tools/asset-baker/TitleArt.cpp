#include "tools/asset-baker/TitleArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/asset-baker/Canvas.h"
#include "tools/asset-baker/Shapes.h"

namespace Tools {
namespace {

constexpr int WIDTH = 1200;
constexpr int HEIGHT = 320;

// Where a rendered text lands: fitted into `target`, centred, proportions kept.
struct Placement {
    float scale;
    float cx, cy;    // target centre
    float icx, icy;  // ink centre in the mask
};

Placement Fit(const TextMask& text, Box target) {
    const Box ink = text.mask.InkBounds();
    return {std::min(target.Width() / ink.Width(), target.Height() / ink.Height()),
            (target.x0 + target.x1) * 0.5f, (target.y0 + target.y1) * 0.5f, (ink.x0 + ink.x1) * 0.5f,
            (ink.y0 + ink.y1) * 0.5f};
}

float Sample(const TextMask& text, const Placement& at, float x, float y) {
    return text.mask.Sample(at.icx + (x - at.cx) / at.scale, at.icy + (y - at.cy) / at.scale);
}

// The text grown by `radius` pixels: the most ink within the radius, in sixteen directions.
float Grown(const TextMask& text, const Placement& at, float x, float y, float radius) {
    float most = Sample(text, at, x, y);
    for (int step = 0; step < 16; ++step) {
        const float angle = static_cast<float>(step) * std::numbers::pi_v<float> / 8.0f;
        most = std::max(most, Sample(text, at, x + radius * std::cos(angle), y + radius * std::sin(angle)));
    }
    return most;
}

void Stamp(Canvas& canvas, const TextMask& text, Box target, Color ink) {
    const Placement at = Fit(text, target);
    canvas.FillCoverage([&](float x, float y) { return Sample(text, at, x, y); }, Solid(ink), canvas.Bounds(),
                        1);
}

}  // namespace

void BakeTitleArt(OutputFolder& out, const Fonts& fonts) {
    Canvas canvas(WIDTH, HEIGHT);
    const TextMask word = fonts.Render(FontFace::Bold, "Pellmara");
    const Placement at = Fit(word, {60.0f, 24.0f, 1140.0f, 214.0f});

    // A soft shadow below, then a dark rim, then the gold face with a lighter top.
    canvas.FillCoverage([&](float x, float y) { return 0.55f * Grown(word, at, x, y - 9.0f, 7.0f); },
                        Solid(Hex(0x000000, 0.8f)), canvas.Bounds(), 1);
    canvas.FillCoverage([&](float x, float y) { return Grown(word, at, x, y, 6.0f); }, Solid(Hex(0x3A2106)),
                        canvas.Bounds(), 1);
    canvas.FillCoverage([&](float x, float y) { return Sample(word, at, x, y); },
                        VerticalGradient(Hex(0xFFF1B8), Hex(0xE39A12), 24.0f, 214.0f), canvas.Bounds(), 1);
    // A gloss over the upper half of the letters.
    canvas.FillCoverage([&](float x, float y) { return y < 112.0f ? 0.35f * Sample(word, at, x, y) : 0.0f; },
                        Solid(Hex(0xFFFFFF)), canvas.Bounds(), 1);

    // The rule and the four suits under the word.
    canvas.Fill(RoundedRect(250.0f, 252.0f, 470.0f, 258.0f, 3.0f), Hex(0xF2C14E, 0.9f));
    canvas.Fill(RoundedRect(750.0f, 252.0f, 950.0f, 258.0f, 3.0f), Hex(0xF2C14E, 0.9f));
    const struct {
        const char* suit;
        Color ink;
    } suits[] = {{"♠", Hex(0xF4EBD6)}, {"♥", Hex(0xE53935)}, {"♦", Hex(0xE53935)}, {"♣", Hex(0xF4EBD6)}};
    for (int i = 0; i < 4; ++i) {
        const float x = 510.0f + 60.0f * static_cast<float>(i);
        Stamp(canvas, fonts.Render(FontFace::Regular, suits[i].suit), {x, 232.0f, x + 40.0f, 278.0f},
              suits[i].ink);
    }
    out.SavePng("UI/Title.png", canvas);
}

}  // namespace Tools
