/*
 * Paints two pictures from rounded rectangles, gradients and outlines, with no text in either.
 * Both use the same card drawing, which scales its corners and pip from the card's width. Later
 * fills cover earlier ones, so the order of the calls is the stacking order.
 */
#include "tools/asset-baker/HouseAdArt.h"

#include "tools/asset-baker/Shapes.h"

namespace Tools {
namespace {

const Color SHADOW = Hex(0x000000, 0.40f);
const Color GOLD = Hex(0xE8B84A);
const Color RED = Hex(0xD32F2F);
const Color INK = Hex(0x1B1B1B);

// A blank card face turned about its bottom centre, with a pip in its middle.
void Card(Canvas& canvas, float cx, float bottom, float width, float degrees, Color pip) {
    // A width of 190 gives a height of 266 and a pip of radius 34.2.
    const float height = width * 1.4f;
    const Shape face =
        Rotate(RoundedRect(cx - width / 2, bottom - height, cx + width / 2, bottom, width * 0.08f), cx,
               bottom, degrees);
    // The shadow is moved after the turn, so it falls the same way for every card, whatever its
    // angle.
    canvas.FillSoft(Translate(face, 4.0f, 8.0f), SHADOW, 6.0f);
    canvas.Fill(face, VerticalGradient(Hex(0xFFFFFF), Hex(0xECE6DA), bottom - height, bottom));
    canvas.Fill(Outline(Grow(face, -1.0f), 2.0f), Hex(0x000000, 0.25f));
    // The pip turns about the same point by the same angle as the face, which keeps it in the
    // card's middle.
    canvas.Fill(Rotate(Circle(cx, bottom - height / 2, width * 0.18f), cx, bottom, degrees), pip);
}

Canvas Interstitial() {
    Canvas canvas(1600, 900);
    const Shape frame = RoundedRect(8.0f, 8.0f, 1592.0f, 892.0f, 48.0f);
    canvas.FillSoft(frame, SHADOW, 8.0f);
    canvas.Fill(frame, VerticalGradient(Hex(0x1E7A45), Hex(0x0C3D22), 8.0f, 892.0f));
    canvas.Fill(Outline(Grow(frame, -10.0f), 6.0f), GOLD);
    // The fan sits between the title and the text.
    const float bottom = 650.0f;
    // All four cards share one pivot and stand 16 degrees apart, from -24 to 24, so they spread
    // like a held hand, each overlapping the one before.
    Card(canvas, 800.0f, bottom, 190.0f, -24.0f, INK);
    Card(canvas, 800.0f, bottom, 190.0f, -8.0f, RED);
    Card(canvas, 800.0f, bottom, 190.0f, 8.0f, INK);
    Card(canvas, 800.0f, bottom, 190.0f, 24.0f, RED);
    return canvas;
}

Canvas Banner() {
    Canvas canvas(720, 96);
    const Shape strip = RoundedRect(2.0f, 2.0f, 718.0f, 94.0f, 20.0f);
    canvas.Fill(strip, VerticalGradient(Hex(0x2E5FA8), Hex(0x17346A), 2.0f, 94.0f));
    canvas.Fill(Outline(Grow(strip, -3.0f), 3.0f), GOLD);
    Card(canvas, 60.0f, 86.0f, 54.0f, -8.0f, RED);
    return canvas;
}

}  // namespace

void BakeHouseAdArt(OutputFolder& out) {
    out.SavePng("Ads/HouseInterstitial.png", Interstitial());
    out.SavePng("Ads/HouseBanner.png", Banner());
}

}  // namespace Tools
