/*
 * Draws the icon in two separate ways from one set of proportions: as pixels at several sizes and
 * as an SVG string. For pixels, each size gets its own painter, which lays down the felt tile and
 * then the cards from back to front on an enlarged canvas, and returns that canvas shrunk. The SVG
 * builder repeats many offsets and colours as its own literals, so a change to the drawing has to
 * be made in both places to keep them alike.
 */
#include "tools/asset-baker/AppIcon.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "tools/asset-baker/CardStyle.h"
#include "tools/asset-baker/Shapes.h"

namespace Tools {
namespace {

// Drawn at four times the size and shrunk: the small icons get smooth edges everywhere.
constexpr int OVERSAMPLE = 4;

// Geometry in units of the icon's side; the fan turns about a point below the cards.
constexpr float CARD_W = 0.40f;
constexpr float CARD_H = CARD_W * static_cast<float>(CARD_HEIGHT) / static_cast<float>(CARD_WIDTH);
constexpr float CARD_CY = 0.50f;
// Just below the icon's bottom edge at 1.0. Card centres sit 0.55 above it, so a turn of 21
// degrees moves a centre about 0.20 sideways and lowers it by about 0.04.
constexpr float PIVOT_Y = 1.05f;
constexpr float FAN_DEGREES = 21.0f;

// A turn about (px, py), clockwise on screen for positive degrees because y grows downwards. The
// pivot must be in the same units as the points given to Back, which is why Card scales it to
// canvas pixels first.
struct Turn {
    float px, py, degrees;

    // The point in the unturned card's frame that lands on (x, y).
    Point Back(float x, float y) const {
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const float dx = x - px;
        const float dy = y - py;
        // The inverse rotation: at 90 degrees, dx = 1 and dy = 0 give (px, py - 1), so what shows
        // right of the pivot comes from directly above it.
        return {px + dx * c + dy * s, py - dx * s + dy * c};
    }
};

class IconPainter {
public:
    IconPainter(int size, const Fonts& fonts)
        : mSide(static_cast<float>(size * OVERSAMPLE)),
          mFonts(fonts),
          mCanvas(size * OVERSAMPLE, size * OVERSAMPLE) {}

    // The cards overlap, so the order of the calls is the stacking and the upright front card goes
    // last. Painting adds to the member canvas without clearing it, hence one call per painter.
    Canvas Paint() {
        Felt();
        Card({0.5f, PIVOT_Y, -FAN_DEGREES}, "\u2660", Hex(0x17171C), false);
        Card({0.5f, PIVOT_Y, FAN_DEGREES}, "\u2666", Hex(0xC8102E), false);
        Card({0.5f, PIVOT_Y, 0.0f}, "\u2665", Hex(0xC8102E), true);
        return mCanvas.Downsampled(OVERSAMPLE);
    }

private:
    // From icon units to pixels of the enlarged canvas: for a 64-pixel icon mSide is 256 and
    // U(0.5f) is 128.
    float U(float units) const { return units * mSide; }

    void Felt() {
        const Shape tile = RoundedRect(U(0.02f), U(0.02f), U(0.98f), U(0.98f), U(0.2f));
        const float side = mSide;
        mCanvas.Fill(tile, [side](float x, float y) {
            const float dx = x / side - 0.5f;
            const float dy = y / side - 0.42f;
            // The dark colour is reached at 1 / 1.5, about 0.67 of the side, from the light's
            // centre; the cap keeps everything farther out at that colour.
            return Mix(Hex(0x2FA464), Hex(0x0E532D), std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 1.5f));
        });
        mCanvas.Fill(Outline(Grow(tile, -U(0.006f)), U(0.012f)), Hex(0x000000, 0.25f));
    }

    // One card of the fan; the front one carries a big seven, the others a corner symbol.
    void Card(const Turn& turn, const std::string& suit, Color ink, bool front) {
        const float x0 = U(0.5f - CARD_W * 0.5f);
        const float y0 = U(CARD_CY - CARD_H * 0.5f);
        const Turn t{U(turn.px), U(turn.py), turn.degrees};
        const Shape face =
            Rotate(RoundedRect(x0, y0, x0 + U(CARD_W), y0 + U(CARD_H), U(0.035f)), t.px, t.py, t.degrees);
        // Moved after the turn, so each shadow falls straight down the icon whichever way its card
        // leans. It has to come before the face, which covers most of it.
        mCanvas.FillSoft(Translate(face, U(0.0f), U(0.012f)), Hex(0x000000, 0.35f), U(0.02f));
        mCanvas.Fill(face, Hex(0xFFFDF7));
        mCanvas.Fill(Outline(Grow(face, -U(0.003f)), U(0.006f)), Hex(0x9C978C));
        if (front) {
            Glyph(t, FontFace::Bold, "7", ink,
                  {x0 + U(0.075f), y0 + U(0.06f), x0 + U(CARD_W - 0.075f), y0 + U(0.32f)});
            Glyph(t, FontFace::Regular, suit, ink,
                  {x0 + U(0.12f), y0 + U(0.345f), x0 + U(CARD_W - 0.12f), y0 + U(0.46f)});
        } else {
            // On the corner the front card leaves in view.
            const float left = turn.degrees < 0.0f ? x0 + U(0.03f) : x0 + U(CARD_W - 0.13f);
            // Both boxes are 0.10 wide and stay 0.03 from the nearer side: on a card 0.40 wide
            // they span 0.03 to 0.13 or 0.27 to 0.37.
            Glyph(t, FontFace::Regular, suit, ink, {left, y0 + U(0.03f), left + U(0.10f), y0 + U(0.13f)});
        }
    }

    // Text fitted into `target` (in the unturned card's frame), keeping its proportions.
    void Glyph(const Turn& turn, FontFace face, const std::string& text, Color ink, Box target) {
        const TextMask rendered = mFonts.Render(face, text);
        const Box ink0 = rendered.mask.InkBounds();
        // The smaller ratio fills one dimension of the target without passing the other: ink of 40
        // by 50 in a target of 20 by 30 takes 0.5 and becomes 20 by 25. The text must leave some
        // ink, as its width and height are divisors.
        const float scale = std::min(target.Width() / ink0.Width(), target.Height() / ink0.Height());
        const float cx = (target.x0 + target.x1) * 0.5f;
        const float cy = (target.y0 + target.y1) * 0.5f;
        const float icx = (ink0.x0 + ink0.x1) * 0.5f;
        const float icy = (ink0.y0 + ink0.y1) * 0.5f;
        // The turned glyph's bounds are not worked out, so the whole canvas is visited. One sample
        // per pixel is enough here because Paint averages 4 by 4 pixels afterwards.
        mCanvas.FillCoverage(
            [&](float x, float y) {
                // Goes backwards from the canvas to the card's frame, then from the target's
                // centre to the ink's centre. At scale 0.5, a point 10 pixels right of the
                // target's centre reads the mask 20 pixels right of the ink's.
                const Point p = turn.Back(x, y);
                return rendered.mask.Sample(icx + (p.x - cx) / scale, icy + (p.y - cy) / scale);
            },
            Solid(ink), mCanvas.Bounds(), 1);
    }

    float mSide;
    const Fonts& mFonts;
    Canvas mCanvas;
};

// The same icon as vector art for desktops that scale it freely: the geometry
// above in a 256-unit square, the glyphs as text in the same fonts.
std::string IconSvg() {
    constexpr float S = 256.0f;
    const auto n = [](float units) { return std::to_string(units * S); };
    const float x0 = 0.5f - CARD_W * 0.5f;
    const float y0 = CARD_CY - CARD_H * 0.5f;
    // The gradient's radius of 1 / 1.5 matches the factor 1.5 in Felt; change them together.
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        "<defs><radialGradient id=\"felt\" gradientUnits=\"userSpaceOnUse\" cx=\"" +
        n(0.5f) + "\" cy=\"" + n(0.42f) + "\" r=\"" + n(1.0f / 1.5f) +
        "\"><stop offset=\"0\" stop-color=\"#2FA464\"/><stop offset=\"1\" stop-color=\"#0E532D\"/>"
        "</radialGradient><filter id=\"soft\"><feGaussianBlur stdDeviation=\"" +
        n(0.01f) +
        "\"/></filter></defs>\n"
        "<rect x=\"" +
        n(0.02f) + "\" y=\"" + n(0.02f) + "\" width=\"" + n(0.96f) + "\" height=\"" + n(0.96f) + "\" rx=\"" +
        n(0.2f) + "\" fill=\"url(#felt)\" stroke=\"#000000\" stroke-opacity=\"0.25\" stroke-width=\"" +
        n(0.012f) + "\"/>\n";
    struct FanCard {
        float degrees;
        const char* suit;
        const char* ink;
        bool front;
    };
    // Later SVG elements cover earlier ones, so the list keeps the order used in Paint.
    for (const FanCard& card :
         {FanCard{-FAN_DEGREES, "\u2660", "#17171C", false}, FanCard{FAN_DEGREES, "\u2666", "#C8102E", false},
          FanCard{0.0f, "\u2665", "#C8102E", true}}) {
        // SVG also turns clockwise for positive angles, so the same signed degrees serve both
        // drawings. The pivot lies at y = 268.8, outside the 256-unit view.
        svg += "<g transform=\"rotate(" + std::to_string(card.degrees) + " " + n(0.5f) + " " + n(PIVOT_Y) +
               ")\">\n";
        // Leaves out y, the one attribute in which the shadow and the face differ in position.
        const std::string box = "x=\"" + n(x0) + "\" width=\"" + n(CARD_W) + "\" height=\"" + n(CARD_H) +
                                "\" rx=\"" + n(0.035f) + "\"";
        svg += "<rect " + box + " y=\"" + n(y0 + 0.012f) +
               "\" fill=\"#000000\" fill-opacity=\"0.35\" filter=\"url(#soft)\"/>\n";
        svg += "<rect " + box + " y=\"" + n(y0) + "\" fill=\"#FFFDF7\" stroke=\"#9C978C\" stroke-width=\"" +
               n(0.006f) + "\"/>\n";
        const std::string text =
            "font-family=\"DejaVu Sans\" text-anchor=\"middle\" fill=\"" + std::string(card.ink) + "\"";
        if (card.front) {
            // In SVG, y is the text's baseline, here the bottom of the box that Card fits the
            // seven into; x is the middle because of the text-anchor.
            svg += "<text x=\"" + n(0.5f) + "\" y=\"" + n(y0 + 0.32f) + "\" font-size=\"" + n(0.35f) +
                   "\" font-weight=\"bold\" " + text + ">7</text>\n";
            svg += "<text x=\"" + n(0.5f) + "\" y=\"" + n(y0 + 0.46f) + "\" font-size=\"" + n(0.15f) + "\" " +
                   text + ">" + card.suit + "</text>\n";
        } else {
            const float left = card.degrees < 0.0f ? x0 + 0.03f : x0 + CARD_W - 0.13f;
            // Half of the 0.10 box is added because the text is anchored at its middle, not its
            // left side.
            svg += "<text x=\"" + n(left + 0.05f) + "\" y=\"" + n(y0 + 0.12f) + "\" font-size=\"" + n(0.11f) +
                   "\" " + text + ">" + card.suit + "</text>\n";
        }
        svg += "</g>\n";
    }
    return svg + "</svg>\n";
}

}  // namespace

void BakeAppIcons(OutputFolder& out, const Fonts& fonts) {
    // The sizes a desktop's icon theme asks for (64 is also the window's icon),
    // and the two a web app's manifest needs to be installed on a phone.
    for (int size : {48, 64, 128, 192, 256, 512}) {
        // Every size is painted afresh instead of being scaled from one picture. The largest works
        // on 2048 by 2048 pixels of four floats, 64 MB, released before the next size starts.
        out.SavePng("Icons/app-" + std::to_string(size) + ".png", IconPainter(size, fonts).Paint());
    }
    const std::string svg = IconSvg();
    // The bytes go out as they are, so the suit symbols must be compiled as UTF-8 to agree with
    // the encoding the XML header declares.
    out.SaveBytes("Icons/app.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
}

}  // namespace Tools
