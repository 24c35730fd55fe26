#include "tools/asset-baker/CardComponents.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tools/asset-baker/CardStyle.h"

namespace Tools {
namespace {

// Every rank shares one cap height and baseline, so a hand reads as one even row.
constexpr float RANK_CAP_HEIGHT = 44.0f;
constexpr float RANK_BASELINE = 48.0f;  // leaves room below for the tail of the Q
constexpr float RANK_MAX_INK_WIDTH = 46.0f;
// Space between the two digits of "10", as a share of the cap height (tighter than the font's own).
constexpr float DIGIT_GAP = 0.03f;

constexpr float CENTRE_SUIT_INK = 92.0f;
constexpr float CORNER_SUIT_INK = 33.0f;

const std::array<std::string, 13> RANK_LABELS{"A", "2", "3",  "4", "5", "6", "7",
                                              "8", "9", "10", "J", "Q", "K"};

Paint InkPaint(const CardStyle& style, const SuitArt& suit, float top, float bottom) {
    const Color ink = InkOf(style, suit);
    if (!style.shaded) {
        return Solid(ink);
    }
    return VerticalGradient(Shade(ink, suit.isRed ? 1.28f : 1.6f), ink, top, bottom);
}

// File names that list in rank order: 01 … 13.
std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// One glyph of artwork: the rendered text, the part of it with ink, and where that goes.
struct PlacedGlyph {
    TextMask text;
    Box ink;
    Box target;
};
// One image's worth of glyphs, and the span a shaded style runs its gradient over.
struct Artwork {
    int width = 0;
    int height = 0;
    float shadeTop = 0.0f;
    float shadeBottom = 0.0f;
    std::vector<PlacedGlyph> glyphs;
};

// Each character is placed by its own ink, so "10" can sit tighter than the font spaces it.
// A rank too wide for the corner is narrowed, not shrunk, to keep the common height.
Artwork LayOutRank(const Fonts& fonts, const std::string& label) {
    const float scale = RANK_CAP_HEIGHT / fonts.CapHeight(FontFace::Bold);
    const float gap = DIGIT_GAP * RANK_CAP_HEIGHT;
    // Every rank shades over the same cap height, so a row of ranks shades alike.
    Artwork artwork{RANK_IMAGE_WIDTH, RANK_IMAGE_HEIGHT, RANK_BASELINE - RANK_CAP_HEIGHT, RANK_BASELINE, {}};
    float width = -gap;
    for (char c : label) {
        TextMask text = fonts.Render(FontFace::Bold, std::string(1, c));
        const Box ink = text.mask.InkBounds();
        width += ink.Width() * scale + gap;
        artwork.glyphs.push_back({std::move(text), ink, {}});
    }
    const float squeeze = std::min(1.0f, RANK_MAX_INK_WIDTH / width);
    float x = (static_cast<float>(RANK_IMAGE_WIDTH) - width * squeeze) * 0.5f;
    for (PlacedGlyph& g : artwork.glyphs) {
        const float inkWidth = g.ink.Width() * scale * squeeze;
        g.target = {x, RANK_BASELINE - (g.text.baseline - g.ink.y0) * scale, x + inkWidth,
                    RANK_BASELINE + (g.ink.y1 - g.text.baseline) * scale};
        x += inkWidth + gap * squeeze;
    }
    return artwork;
}

// The symbol's ink fitted into a centred square image, its longer side `inkSize` long.
Artwork LayOutSuit(const Fonts& fonts, const SuitArt& suit, int size, float inkSize) {
    TextMask text = fonts.Render(FontFace::Regular, suit.glyph);
    const Box ink = text.mask.InkBounds();
    const float scale = inkSize / std::max(ink.Width(), ink.Height());
    const float w = ink.Width() * scale;
    const float h = ink.Height() * scale;
    const float half = static_cast<float>(size) * 0.5f;
    const Box target{half - w * 0.5f, half - h * 0.5f, half + w * 0.5f, half + h * 0.5f};
    Artwork artwork{size, size, target.y0, target.y1, {}};
    artwork.glyphs.push_back({std::move(text), ink, target});
    return artwork;
}

Canvas Draw(const Artwork& artwork, const CardStyle& style, const SuitArt& suit) {
    Canvas canvas(artwork.width, artwork.height);
    const Paint paint = InkPaint(style, suit, artwork.shadeTop, artwork.shadeBottom);
    for (const PlacedGlyph& g : artwork.glyphs) {
        canvas.DrawMask(g.text.mask, g.ink, g.target, paint);
    }
    return canvas;
}

}  // namespace

void BakeCardComponents(OutputFolder& out, const Fonts& fonts) {
    std::vector<Artwork> ranks;
    for (const std::string& label : RANK_LABELS) {
        ranks.push_back(LayOutRank(fonts, label));
    }
    for (const SuitArt& suit : Suits()) {
        const Artwork centre = LayOutSuit(fonts, suit, CENTRE_SUIT_SIZE, CENTRE_SUIT_INK);
        const Artwork corner = LayOutSuit(fonts, suit, CORNER_SUIT_SIZE, CORNER_SUIT_INK);
        for (const CardStyle& style : CardStyles()) {
            const std::string root = "CardResources/CardComponents/" + style.folder + "/";
            for (std::size_t i = 0; i < ranks.size(); ++i) {
                out.SavePng(root + "Ranks/" + suit.folder + "/" + TwoDigits(static_cast<int>(i) + 1) + ".png",
                            Draw(ranks[i], style, suit));
            }
            out.SavePng(root + "Suits/" + suit.folder + "/00.png", Draw(centre, style, suit));
            out.SavePng(root + "Suits/" + suit.folder + "/01.png", Draw(corner, style, suit));
        }
    }
}

}  // namespace Tools
