/*
 * Paints the interface images, such as buttons, switches, the panel and the speech bubble, and
 * saves each as a PNG. Each drawing function fills a fresh canvas from back to front, with shadows
 * first and rims or marks last, so the order of the fills decides what covers what. Positions are
 * plain pixels, and gradients mostly start and end at the edges of the shape they fill, so both
 * must be changed together.
 */
#include "tools/asset-baker/UiArt.h"

#include "tools/asset-baker/Shapes.h"

namespace Tools {
namespace {

const Color SHADOW = Hex(0x000000, 0.35f);
const Color WHITE = Hex(0xFFFFFF);

// BakeUiArt fills these by position, so reordering the members would swap colours without a
// compile error.
struct ButtonLook {
    Color top;
    Color bottom;
    Color lip;  // the darker edge under the face that makes it look pressable
};

// A face over a darker lip over a soft shadow, with a gloss on the upper half.
// Corners are round enough that a moderate horizontal stretch still looks right.
Canvas Button(const ButtonLook& look, float width, float height, float radius) {
    Canvas canvas(static_cast<int>(width), static_cast<int>(height));
    const float lipDepth = 6.0f;
    // At height 96 the lip ends at 90 and the face at 84, which leaves six rows of lip in view.
    // The shadow ends at 93 and its softness of 3 fades it out at 96, the image's edge.
    const float bottom = height - 6.0f;
    canvas.FillSoft(RoundedRect(5.0f, 8.0f, width - 5.0f, bottom + 3.0f, radius), SHADOW, 3.0f);
    // Starts two pixels lower than the face, so no dark line shows above it.
    canvas.Fill(RoundedRect(4.0f, 4.0f, width - 4.0f, bottom, radius), look.lip);
    const Shape face = RoundedRect(4.0f, 2.0f, width - 4.0f, bottom - lipDepth, radius);
    canvas.Fill(face, VerticalGradient(look.top, look.bottom, 2.0f, bottom - lipDepth));
    // The gloss covers 48% of the face: with the face from 2 to 84 it ends at about 41.4.
    const float glossBottom = 2.0f + (bottom - lipDepth - 2.0f) * 0.48f;
    canvas.Fill(Intersect(face, RoundedRect(9.0f, 5.0f, width - 9.0f, glossBottom, radius - 5.0f)),
                VerticalGradient(Hex(0xFFFFFF, 0.38f), Hex(0xFFFFFF, 0.06f), 5.0f, glossBottom));
    // Shrinking by half the band's width first puts the whole rim inside the face, from its edge
    // to 1.5 pixels in, so it never spills onto the lip. The other rims made with Grow use the
    // same step.
    canvas.Fill(Outline(Grow(face, -0.75f), 1.5f), Hex(0xFFFFFF, 0.22f));
    return canvas;
}

// A dark glassy disc for white icons.
Canvas RoundButton() {
    Canvas canvas(96, 96);
    canvas.FillSoft(Circle(48.0f, 51.0f, 43.0f), SHADOW, 3.0f);
    // This disc and the face both start at y 5, but this one ends at 91 and the face at 87, so the
    // lip shows as a crescent at the bottom.
    canvas.Fill(Circle(48.0f, 48.0f, 43.0f), Hex(0x141A26));
    const Shape face = Circle(48.0f, 46.0f, 41.0f);
    canvas.Fill(face, VerticalGradient(Hex(0x46536B), Hex(0x232B3B), 5.0f, 87.0f));
    canvas.Fill(Intersect(face, Ellipse(48.0f, 27.0f, 31.0f, 18.0f)),
                VerticalGradient(Hex(0xFFFFFF, 0.28f), Hex(0xFFFFFF, 0.03f), 9.0f, 45.0f));
    canvas.Fill(Outline(Grow(face, -0.75f), 1.5f), Hex(0xFFFFFF, 0.25f));
    return canvas;
}

// Both states share one outline and differ only in the gradient, so switching does not shift the
// picture. Radius 28 is half the track's height and makes the ends semicircles. The inner shadow
// is what remains after a copy moved down three pixels is cut out of the track.
Canvas SwitchTrack(bool on) {
    Canvas canvas(112, 60);
    const Shape track = RoundedRect(2.0f, 2.0f, 110.0f, 58.0f, 28.0f);
    if (on) {
        canvas.Fill(track, VerticalGradient(Hex(0x5BDB7B), Hex(0x24A548), 2.0f, 58.0f));
    } else {
        canvas.Fill(track, VerticalGradient(Hex(0x3A404B), Hex(0x59606D), 2.0f, 58.0f));
    }
    // An inner shadow along the top edge sinks the track into the panel.
    canvas.Fill(Intersect(track, Subtract(track, Translate(track, 0.0f, 3.0f))), Hex(0x000000, 0.25f));
    canvas.Fill(Outline(Grow(track, -0.75f), 1.5f), Hex(0x000000, 0.25f));
    return canvas;
}

Canvas SwitchKnob() {
    Canvas canvas(60, 60);
    canvas.FillSoft(Circle(30.0f, 32.0f, 25.0f), SHADOW, 3.0f);
    canvas.Fill(Circle(30.0f, 30.0f, 25.0f), VerticalGradient(WHITE, Hex(0xDCE0E6), 5.0f, 55.0f));
    // The band runs from radius 24 to 25, just inside the knob's edge.
    canvas.Fill(Outline(Circle(30.0f, 30.0f, 24.5f), 1.0f), Hex(0x000000, 0.12f));
    return canvas;
}

Canvas Checkbox(bool on) {
    Canvas canvas(56, 56);
    const Shape box = RoundedRect(6.0f, 6.0f, 50.0f, 50.0f, 10.0f);
    if (on) {
        canvas.FillSoft(Translate(box, 0.0f, 2.0f), SHADOW, 2.0f);
        canvas.Fill(box, VerticalGradient(Hex(0xFFD45C), Hex(0xF0A21E), 6.0f, 50.0f));
        // The strokes share a point, and their round ends make a smooth joint. As one shape the
        // overlap is painted once, so the see-through copy below gets no darker spot there.
        const Shape tick = Union(Capsule({16.0f, 29.0f}, {24.5f, 37.5f}, 6.0f),
                                 Capsule({24.5f, 37.5f}, {40.0f, 19.0f}, 6.0f));
        canvas.Fill(Translate(tick, 0.0f, 1.0f), Hex(0x7A4A00, 0.35f));
        canvas.Fill(tick, WHITE);
    } else {
        // The empty box has no drop shadow and only a faint fill, so it reads as a hole, not a
        // raised key.
        canvas.Fill(box, Hex(0x000000, 0.25f));
        canvas.Fill(Outline(Grow(box, -1.5f), 3.0f), Hex(0xFFFFFF, 0.85f));
    }
    return canvas;
}

// The dialog body: dark, slightly see-through, with a faint rim.
Canvas Panel() {
    Canvas canvas(900, 600);
    // The bottom edge at 590 plus a softness of 10 ends at 600, exactly the image's height.
    canvas.FillSoft(RoundedRect(16.0f, 20.0f, 884.0f, 590.0f, 30.0f), Hex(0x000000, 0.45f), 10.0f);
    const Shape body = RoundedRect(14.0f, 12.0f, 886.0f, 580.0f, 28.0f);
    canvas.Fill(body, VerticalGradient(Hex(0x252C3C, 0.95f), Hex(0x141924, 0.95f), 12.0f, 580.0f));
    canvas.Fill(Outline(Grow(body, -1.0f), 2.0f), Hex(0xFFFFFF, 0.14f));
    // This dark line lies 3.5 to 4.5 pixels inside the edge, clear of the light rim, which ends at
    // 2.
    canvas.Fill(Outline(Grow(body, -4.0f), 1.0f), Hex(0x000000, 0.25f));
    return canvas;
}

// White rounded body with a tail at its lower left, pointing down at the seat.
Canvas SpeechBubble() {
    Canvas canvas(200, 100);
    // The tail starts at y 70, inside the body that ends at 78. Joining them first lets the shadow
    // and rim follow one outline, with no line across the joint.
    const Shape bubble = Union(RoundedRect(4.0f, 4.0f, 196.0f, 78.0f, 22.0f),
                               Polygon({{38.0f, 70.0f}, {72.0f, 70.0f}, {34.0f, 96.0f}}));
    canvas.FillSoft(Translate(bubble, 0.0f, 2.0f), Hex(0x000000, 0.3f), 2.0f);
    canvas.Fill(bubble, VerticalGradient(WHITE, Hex(0xEEF1F5), 4.0f, 96.0f));
    canvas.Fill(Outline(Grow(bubble, -0.6f), 1.2f), Hex(0x000000, 0.18f));
    return canvas;
}

// A wide pill for the turn notice and the notice bar.
Canvas Banner() {
    Canvas canvas(720, 96);
    // Radius 39 is half the height of 78, so the ends are full semicircles.
    const Shape pill = RoundedRect(8.0f, 8.0f, 712.0f, 86.0f, 39.0f);
    canvas.FillSoft(Translate(pill, 0.0f, 3.0f), Hex(0x000000, 0.4f), 4.0f);
    canvas.Fill(pill, VerticalGradient(Hex(0x1E2431, 0.92f), Hex(0x10141C, 0.92f), 8.0f, 86.0f));
    canvas.Fill(Outline(Grow(pill, -1.0f), 2.0f), Hex(0xF2C14E, 0.9f));
    return canvas;
}

}  // namespace

// SavePng throws on failure, so the first image that cannot be written stops the rest.
void BakeUiArt(OutputFolder& out) {
    out.SavePng("UI/ButtonPrimary.png",
                Button({Hex(0x9E5A00), Hex(0x7E4200), Hex(0x4E2800)}, 300.0f, 96.0f, 26.0f));
    out.SavePng("UI/ButtonSecondary.png",
                Button({Hex(0x2566B8), Hex(0x184E96), Hex(0x0E2F5E)}, 300.0f, 96.0f, 26.0f));
    out.SavePng("UI/ButtonDanger.png",
                Button({Hex(0xC0262F), Hex(0x9E1620), Hex(0x650C12)}, 300.0f, 96.0f, 26.0f));
    out.SavePng("UI/ButtonRound.png", RoundButton());
    out.SavePng("UI/SwitchOn.png", SwitchTrack(true));
    out.SavePng("UI/SwitchOff.png", SwitchTrack(false));
    out.SavePng("UI/SwitchKnob.png", SwitchKnob());
    out.SavePng("UI/CheckboxOn.png", Checkbox(true));
    out.SavePng("UI/CheckboxOff.png", Checkbox(false));
    out.SavePng("UI/Panel.png", Panel());
    out.SavePng("UI/SpeechBubble.png", SpeechBubble());
    out.SavePng("UI/Banner.png", Banner());
}

}  // namespace Tools
