#include "tools/asset-baker/TableMarks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/asset-baker/CardStyle.h"
#include "tools/asset-baker/Shapes.h"

namespace Tools {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The ring sits just outside a 128-pixel avatar centred in the image.
Canvas TurnGlow() {
    Canvas canvas(176, 176);
    const float c = 88.0f;
    const Shape ring = Outline(Circle(c, c, 69.0f), 5.0f);
    const Color gold = Hex(0xFFD54A);
    canvas.FillCoverage(
        [&ring](float x, float y) {
            const float d = std::max(ring(x, y), 0.0f);
            return 0.75f * std::exp(-(d * d) / (2.0f * 6.0f * 6.0f));
        },
        Solid(Hex(0xFFB300)), canvas.Bounds(), 1);
    canvas.Fill(ring, VerticalGradient(Hex(0xFFF1B0), gold, 14.0f, 162.0f));
    return canvas;
}

// Where along a rounded rectangle's outline (clockwise from the top edge's left end)
// lies the point of the outline nearest to (x, y).
float PerimeterPosition(Box r, float radius, float x, float y) {
    const float ix0 = r.x0 + radius;
    const float iy0 = r.y0 + radius;
    const float ix1 = r.x1 - radius;
    const float iy1 = r.y1 - radius;
    const float qx = std::clamp(x, ix0, ix1);
    const float qy = std::clamp(y, iy0, iy1);
    const float w = ix1 - ix0;
    const float h = iy1 - iy0;
    const float arc = PI * 0.5f * radius;
    const float dx = x - qx;
    const float dy = y - qy;
    // The angle of the point seen from its corner centre, 0 at the top, growing clockwise.
    const float turn = std::atan2(dx, -dy);
    const float quarter = PI * 0.5f;
    // Start of each stretch of the outline: top edge, then corner, right edge, corner, and so on.
    const float topRight = w;
    const float right = topRight + arc;
    const float bottomRight = right + h;
    const float bottom = bottomRight + arc;
    const float bottomLeft = bottom + w;
    const float left = bottomLeft + arc;
    const float topLeft = left + h;
    if (dx > 0.0f && dy < 0.0f)
        return topRight + turn / quarter * arc;
    if (dx > 0.0f && dy > 0.0f)
        return bottomRight + (turn - quarter) / quarter * arc;
    if (dx < 0.0f && dy > 0.0f)
        return bottomLeft + (turn + PI) / quarter * arc;
    if (dx < 0.0f && dy < 0.0f)
        return topLeft + (turn + quarter) / quarter * arc;
    if (dx > 0.0f)
        return right + (qy - iy0);
    if (dy > 0.0f)
        return bottom + (ix1 - qx);
    if (dx < 0.0f)
        return left + (iy1 - qy);
    return qx - ix0;
}

Canvas PileOutline() {
    Canvas canvas(CARD_WIDTH, CARD_HEIGHT);
    const float inset = 3.0f;
    const Box box{inset, inset, CARD_WIDTH - inset, CARD_HEIGHT - inset};
    const float radius = CARD_CORNER_RADIUS - 1.0f;
    const Shape place = RoundedRect(box.x0, box.y0, box.x1, box.y1, radius);
    canvas.Fill(place, Hex(0xFFFFFF, 0.08f));
    const float perimeter =
        2.0f * (box.Width() - 2.0f * radius) + 2.0f * (box.Height() - 2.0f * radius) + 2.0f * PI * radius;
    // A whole number of dashes, so the pattern closes without a seam.
    const float period = perimeter / std::round(perimeter / 22.0f);
    const float dash = period * 0.6f;
    const Shape stroke = Outline(place, 3.0f);
    canvas.FillCoverage(
        [&](float x, float y) {
            const float along = std::fmod(PerimeterPosition(box, radius, x, y) + dash * 0.5f, period);
            const float onDash = std::clamp(std::min(along, dash - along) + 0.5f, 0.0f, 1.0f);
            return EdgeCoverage(stroke(x, y)) * onDash;
        },
        Solid(Hex(0xFFFFFF, 0.6f)), canvas.Bounds(), 2);
    return canvas;
}

// A white ring a little larger than a card, drawn behind it: only the part
// outside the card's edge shows. The card template tints it: light cyan for a
// seat's last card (it reads on every felt and is neither the turn glow's
// gold nor a suit's colour), gold for the keyboard's focus.
Canvas LastPlayOutline() {
    constexpr float margin = 12.0f;
    const float width = CARD_WIDTH + 2.0f * margin;
    const float height = CARD_HEIGHT + 2.0f * margin;
    Canvas canvas(static_cast<int>(width), static_cast<int>(height));
    const Shape card =
        RoundedRect(margin, margin, margin + CARD_WIDTH, margin + CARD_HEIGHT, CARD_CORNER_RADIUS);
    const Shape ring = Subtract(Grow(card, 9.0f), Grow(card, -2.0f));
    canvas.FillCoverage(
        [&card](float x, float y) {
            const float d = std::max(card(x, y) - 9.0f, 0.0f);
            return 0.7f * std::exp(-(d * d) / (2.0f * 2.5f * 2.5f));
        },
        Solid(Hex(0xFFFFFF)), canvas.Bounds(), 1);
    canvas.Fill(ring, Hex(0xFFFFFF));
    return canvas;
}

// Head and shoulders, cut to a disc, over a cool grey.
Canvas Avatar() {
    Canvas canvas(128, 128);
    const Shape disc = Circle(64.0f, 64.0f, 61.0f);
    canvas.Fill(disc, VerticalGradient(Hex(0x9AAEC6), Hex(0x56697F), 3.0f, 125.0f));
    const Shape figure = Union(Circle(64.0f, 50.0f, 21.0f), Ellipse(64.0f, 117.0f, 42.0f, 36.0f));
    canvas.Fill(Intersect(disc, figure), VerticalGradient(Hex(0xF4F7FB), Hex(0xD3DCE7), 29.0f, 125.0f));
    canvas.Fill(Outline(Circle(64.0f, 64.0f, 61.5f), 3.5f), Hex(0xFFFFFF, 0.92f));
    return canvas;
}

}  // namespace

void BakeTableMarks(OutputFolder& out) {
    out.SavePng("UI/TurnGlow.png", TurnGlow());
    out.SavePng("UI/PileOutline.png", PileOutline());
    out.SavePng("UI/LastPlayOutline.png", LastPlayOutline());
    out.SavePng("UI/Avatar.png", Avatar());
}

}  // namespace Tools
