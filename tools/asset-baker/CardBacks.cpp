/*
 * Paints two card backs that share one design and differ only in their colours. Back builds a card
 * in layers from the bottom up: rim, glowing field, lattice, frame lines, then the medallion with
 * its seven, and finally a clip to the card's outline. Each layer is blended over the earlier
 * ones, so the order of the steps decides what stays visible. The geometry is in pixels of the
 * finished card, measured from its centre or edges.
 */
#include "tools/asset-baker/CardBacks.h"

#include <cmath>
#include <numbers>

#include "tools/asset-baker/CardStyle.h"
#include "tools/asset-baker/Shapes.h"

namespace Tools {
namespace {

constexpr float W = static_cast<float>(CARD_WIDTH);
constexpr float H = static_cast<float>(CARD_HEIGHT);
constexpr float MARGIN = 8.0f;  // the white rim around the printed field
constexpr float LATTICE_SPACING = 13.0f;
constexpr float LATTICE_LINE = 1.1f;
constexpr float MEDALLION_RADIUS = 33.0f;
// Sub-samples per pixel side for the fine lattice; coarser shapes have exact edges anyway.
constexpr int LATTICE_SAMPLES = 4;

// Filled by position in BakeCardBacks, so reordering these fields would swap colours without a
// compile error.
struct BackLook {
    Color rim;
    Color fieldCentre;
    Color fieldEdge;
    Color ornament;  // lattice, frames and the seven
    Color medallion;
};

// Distance to the nearest line of a 45° lattice through the card's centre.
float LatticeDistance(float x, float y) {
    const float s = LATTICE_SPACING * std::numbers::sqrt2_v<float>;
    auto distance = [s](float u) {
        return std::abs(u - std::round(u / s) * s) / std::numbers::sqrt2_v<float>;
    };
    const float dx = x - W * 0.5f;
    const float dy = y - H * 0.5f;
    return std::min(distance(dx + dy), distance(dx - dy));
}

// The size comes from the digit's ink, not from its font metrics, so the visible shape itself is
// centred. Its height is 1.15 radii, about 38 pixels, and the width follows in proportion.
void DrawSeven(Canvas& canvas, const Fonts& fonts, Color ink) {
    const TextMask seven = fonts.Render(FontFace::Bold, "7");
    const Box ink7 = seven.mask.InkBounds();
    const float height = MEDALLION_RADIUS * 1.15f;
    const float width = ink7.Width() * height / ink7.Height();
    const Box target{W * 0.5f - width * 0.5f, H * 0.5f - height * 0.5f, W * 0.5f + width * 0.5f,
                     H * 0.5f + height * 0.5f};
    canvas.DrawMask(seven.mask, ink7, target,
                    VerticalGradient(Shade(ink, 1.15f), Shade(ink, 0.85f), target.y0, target.y1));
}

Canvas Back(const BackLook& look, const Fonts& fonts) {
    Canvas canvas(CARD_WIDTH, CARD_HEIGHT);
    const Shape card = RoundedRect(0.0f, 0.0f, W, H, CARD_CORNER_RADIUS);
    const Shape field =
        RoundedRect(MARGIN, MARGIN, W - MARGIN, H - MARGIN, CARD_CORNER_RADIUS - MARGIN * 0.6f);
    canvas.Fill(card, look.rim);
    canvas.Fill(Outline(Grow(card, -0.8f), 1.6f), Shade(look.rim, 0.72f));

    // The field: a soft glow from the centre to a deeper edge.
    canvas.Fill(field, [&look](float x, float y) {
        const float dx = (x - W * 0.5f) / (W * 0.5f);
        const float dy = (y - H * 0.5f) / (H * 0.5f);
        // Distances are relative to half the width and half the height, so the glow is an ellipse.
        // The mix would be 0.8 at the middle of a card edge, and the cap holds it at 1 towards the
        // corners, where it would reach 1.13.
        return Mix(look.fieldCentre, look.fieldEdge, std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 0.8f));
    });
    const Color lattice = WithAlpha(look.ornament, 0.38f);
    canvas.FillCoverage(
        [&field](float x, float y) {
            // A hard yes or no; the smooth look of these thin lines comes from averaging 4 by 4
            // samples per pixel.
            const bool onLine = LatticeDistance(x, y) < LATTICE_LINE * 0.5f;
            // Adding 6 to the field's value pulls its edge inwards, so the lattice ends about 6
            // pixels inside the field, between the frame lines drawn later.
            return onLine ? EdgeCoverage(field(x, y) + 6.0f) : 0.0f;
        },
        Solid(lattice), canvas.Bounds(), LATTICE_SAMPLES);
    // Small diamonds where the lattice lines cross.
    canvas.FillCoverage(
        [&field](float x, float y) {
            const float s = LATTICE_SPACING;
            const float dx = x - W * 0.5f;
            const float dy = y - H * 0.5f;
            const float u = dx - std::round(dx / s) * s;
            const float v = dy - std::round(dy / s) * s;
            const bool crossing = std::abs(u) + std::abs(v) < 2.2f;
            // Crossings sit where both lattice coordinates agree in parity.
            const bool even = (static_cast<long>(std::lround(dx / s) + std::lround(dy / s)) % 2) == 0;
            return crossing && even ? EdgeCoverage(field(x, y) + 6.0f) : 0.0f;
        },
        Solid(WithAlpha(look.ornament, 0.7f)), canvas.Bounds(), LATTICE_SAMPLES);

    // Two frame lines inside the field.
    canvas.Fill(Outline(Grow(field, -5.0f), 1.6f), WithAlpha(look.ornament, 0.95f));
    canvas.Fill(Outline(Grow(field, -8.5f), 0.8f), WithAlpha(look.ornament, 0.6f));

    // The medallion with the seven every suit starts from.
    const float cx = W * 0.5f;
    const float cy = H * 0.5f;
    // The shadow is slightly larger and 1.5 pixels lower than the disc, and must be drawn first so
    // that only its rim shows.
    canvas.FillSoft(Circle(cx, cy + 1.5f, MEDALLION_RADIUS + 1.0f), Hex(0x000000, 0.35f), 3.0f);
    canvas.Fill(Circle(cx, cy, MEDALLION_RADIUS), [&look, cy](float, float y) {
        // Runs from 0 at the disc's top to 1 at its bottom, so the medallion looks lit from above;
        // x plays no part.
        return Mix(Shade(look.medallion, 1.25f), look.medallion,
                   (y - (cy - MEDALLION_RADIUS)) / (2.0f * MEDALLION_RADIUS));
    });
    canvas.Fill(Outline(Circle(cx, cy, MEDALLION_RADIUS - 1.2f), 2.4f), look.ornament);
    canvas.Fill(Outline(Circle(cx, cy, MEDALLION_RADIUS - 5.0f), 0.9f), WithAlpha(look.ornament, 0.7f));
    DrawSeven(canvas, fonts, look.ornament);
    // Last, so that it trims every layer to the rounded corners at once.
    canvas.Clip(card);
    return canvas;
}

}  // namespace

void BakeCardBacks(OutputFolder& out, const Fonts& fonts) {
    const Color gold = Hex(0xE6C27A);
    out.SavePng("CardResources/BackGrounds/BlindCards/00.png",
                Back({Hex(0xFBF8F1), Hex(0xA4202C), Hex(0x6A0F19), gold, Hex(0x7A121D)}, fonts));
    out.SavePng("CardResources/BackGrounds/BlindCards/01.png",
                Back({Hex(0xFBF8F1), Hex(0x1F4F96), Hex(0x0D2550), gold, Hex(0x14336A)}, fonts));
}

}  // namespace Tools
