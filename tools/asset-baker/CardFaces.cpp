#include "tools/asset-baker/CardFaces.h"

#include "tools/asset-baker/CardStyle.h"
#include "tools/asset-baker/Shapes.h"

namespace Tools {
namespace {

constexpr float W = static_cast<float>(CARD_WIDTH);
constexpr float H = static_cast<float>(CARD_HEIGHT);

struct FaceLook {
    Color top;
    Color bottom;
    Color border;
    float borderWidth;
};

Canvas Face(const FaceLook& look) {
    Canvas canvas(CARD_WIDTH, CARD_HEIGHT);
    const Shape card = RoundedRect(0.0f, 0.0f, W, H, CARD_CORNER_RADIUS);
    canvas.Fill(card, VerticalGradient(look.top, look.bottom, 0.0f, H));
    // The border sits just inside the edge, so the card keeps its full size and a crisp rim.
    canvas.Fill(Outline(Grow(card, -look.borderWidth * 0.5f), look.borderWidth), look.border);
    // A faint light line inside the rim lifts the face off the table.
    canvas.Fill(Outline(Grow(card, -look.borderWidth - 1.0f), 1.0f), Hex(0xFFFFFF, 0.7f));
    return canvas;
}

}  // namespace

void BakeCardFaces(OutputFolder& out) {
    // Default: warm ivory. Type1: a cooler white.
    out.SavePng("CardResources/BackGrounds/Icons/00.png",
                Face({Hex(0xFFFDF7), Hex(0xF4EFE3), Hex(0xA9A499), 1.6f}));
    out.SavePng("CardResources/BackGrounds/Icons/01.png",
                Face({Hex(0xFFFFFF), Hex(0xEEF0F4), Hex(0x9EA4AE), 1.6f}));
}

}  // namespace Tools
