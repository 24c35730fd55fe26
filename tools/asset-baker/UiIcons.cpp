/*
 * Composes icon outlines from circles, capsules, boxes and polygons in canvas units, with y
 * growing downwards, then fills them in white on square canvases and saves them as PNGs. A shape
 * function only returns geometry; Draw turns that geometry into pixels, and BakeUiIcons pairs the
 * result with a file name. Help takes a longer path, because it lays a rendered font glyph over a
 * drawn ring.
 */
#include "tools/asset-baker/UiIcons.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/asset-baker/Shapes.h"

namespace Tools {
namespace {

// Shared by the line icons and by the rings of Restart and Undo, so that they keep the same
// weight; changing it alters all of them.
constexpr float STROKE = 6.0f;
constexpr float C = UI_ICON_SIZE * 0.5f;
const Color WHITE = Hex(0xFFFFFF);

// Everything below y (for cutting shapes in half).
Shape Below(float y) {
    // The far edges lie well outside the 64-unit canvas, so only the edge at y ever cuts a shape.
    // LeftOf and RightOf rely on the same margin.
    return Polygon({{-100.0f, y}, {200.0f, y}, {200.0f, 200.0f}, {-100.0f, 200.0f}});
}
Shape LeftOf(float x) {
    return Polygon({{x, -100.0f}, {x, 200.0f}, {-100.0f, 200.0f}, {-100.0f, -100.0f}});
}
Shape RightOf(float x) {
    return Polygon({{x, -100.0f}, {200.0f, -100.0f}, {200.0f, 200.0f}, {x, 200.0f}});
}

Shape Menu() {
    return Union(Capsule({14.0f, 19.0f}, {50.0f, 19.0f}, STROKE),
                 Union(Capsule({14.0f, 32.0f}, {50.0f, 32.0f}, STROKE),
                       Capsule({14.0f, 45.0f}, {50.0f, 45.0f}, STROKE)));
}

Shape Back() {
    return Union(Capsule({15.0f, 32.0f}, {50.0f, 32.0f}, STROKE),
                 Union(Capsule({15.0f, 32.0f}, {29.0f, 18.0f}, STROKE),
                       Capsule({15.0f, 32.0f}, {29.0f, 46.0f}, STROKE)));
}

Shape Close() {
    return Union(Capsule({18.0f, 18.0f}, {46.0f, 46.0f}, STROKE),
                 Capsule({46.0f, 18.0f}, {18.0f, 46.0f}, STROKE));
}

Shape Info() {
    // Help draws its ring with the same radius and thickness; change both together or the pair
    // stops matching.
    return Union(Outline(Circle(C, C, 25.0f), 4.5f),
                 Union(Circle(C, 20.0f, 3.6f), Capsule({C, 29.0f}, {C, 44.0f}, STROKE)));
}

// The circles have radius 33 and centres at y 53 and 11, so they overlap from y 20 to y 44 and
// meet in points near x 6.5 and 57.5.
Shape Eye() {
    // Where two large circles overlap: an almond.
    const Shape almond = Intersect(Circle(C, C + 21.0f, 33.0f), Circle(C, C - 21.0f, 33.0f));
    // The small circle lies wholly inside the iris, so it leaves a transparent glint there.
    const Shape iris = Subtract(Circle(C, C, 9.5f), Circle(C + 3.5f, C - 3.5f, 3.2f));
    return Union(Outline(almond, 4.5f), iris);
}

Shape Trophy() {
    // The half disc spans x 18 to 46, exactly the width of the box above it, so the sides run on
    // without a step. The box reaches y 21, one unit past the cut, to overlap the disc.
    const Shape bowl = Union(RoundedRect(18.0f, 10.0f, 46.0f, 21.0f, 2.0f),
                             Intersect(Circle(C, 20.0f, 14.0f), Below(20.0f)));
    // Open loops on either side, meeting the bowl at its rim and half way down.
    const Shape handles = Union(Intersect(Outline(Circle(18.5f, 21.0f, 8.0f), 3.5f), LeftOf(19.0f)),
                                Intersect(Outline(Circle(45.5f, 21.0f, 8.0f), 3.5f), RightOf(45.0f)));
    const Shape stand = Union(
        RoundedRect(28.5f, 34.0f, 35.5f, 45.0f, 1.0f),
        Union(RoundedRect(21.0f, 44.0f, 43.0f, 49.0f, 1.5f), RoundedRect(17.0f, 49.0f, 47.0f, 55.0f, 2.0f)));
    return Union(bowl, Union(handles, stand));
}

Shape Share() {
    const Point a{44.0f, 17.0f};
    const Point b{19.0f, 32.0f};
    const Point c{44.0f, 47.0f};
    // The links run from centre to centre, which hides their ends under the dots.
    return Union(Union(Circle(a.x, a.y, 7.0f), Union(Circle(b.x, b.y, 7.0f), Circle(c.x, c.y, 7.0f))),
                 Union(Capsule(b, a, 4.0f), Capsule(b, c, 4.0f)));
}

Shape Star() {
    std::vector<Point> corners;
    for (int i = 0; i < 10; ++i) {
        const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        const float radius = i % 2 == 0 ? 25.5f : 10.5f;
        // Even corners are points and odd ones are notches, 36 degrees apart, clockwise from the
        // top: i = 0 gives (32, 8.5) and i = 1 about (38.2, 25.5). The centre is at y 34 because
        // the lower points reach only about y 54.6, which leaves the star nearly centred in
        // height.
        corners.push_back({C + radius * std::sin(angle), 34.0f - radius * std::cos(angle)});
    }
    // Grown a little: rounded points look softer and survive being drawn small.
    return Grow(Polygon(corners), 1.5f);
}

Shape Palette() {
    // The circle crosses the ellipse's lower right edge, so it takes an open bite instead of
    // making a hole.
    Shape board = Subtract(Ellipse(C, C, 27.0f, 24.0f), Circle(46.0f, 46.0f, 8.0f));
    const Point wells[] = {{19.0f, 27.0f}, {29.0f, 18.0f}, {41.0f, 19.0f}, {48.0f, 29.0f}, {22.0f, 40.0f}};
    for (const Point& p : wells) {
        board = Subtract(board, Circle(p.x, p.y, 4.2f));
    }
    return board;
}

Shape Chart() {
    return Union(Union(RoundedRect(13.0f, 33.0f, 23.0f, 49.0f, 2.0f),
                       Union(RoundedRect(27.0f, 22.0f, 37.0f, 49.0f, 2.0f),
                             RoundedRect(41.0f, 11.0f, 51.0f, 49.0f, 2.0f))),
                 Capsule({10.0f, 54.5f}, {54.0f, 54.5f}, 4.0f));
}

Shape Play() {
    // The corners average about x 31.3, so the triangle is balanced around the middle although its
    // bounding box sits to the right.
    return Grow(Polygon({{22.0f, 14.0f}, {50.0f, 32.0f}, {22.0f, 50.0f}}), 2.0f);
}

Shape Restart() {
    // A ring opened between twelve and two o'clock, with an arrow head at twelve pointing on clockwise.
    const float r = 19.0f;
    const Point centre{C, C + 2.0f};
    // The wedge's second side points 60 degrees from vertical, and its far side stays about 52
    // units from the centre, well beyond the ring.
    const Shape gap = Polygon({centre, {centre.x, centre.y - 60.0f}, {centre.x + 52.0f, centre.y - 30.0f}});
    const Shape ring = Subtract(Outline(Circle(centre.x, centre.y, r), STROKE), gap);
    const Point top{centre.x, centre.y - r};
    // The base sits one unit behind twelve o'clock to overlap the ring's end, while the tip
    // reaches 11 units into the gap.
    const Shape head =
        Polygon({{top.x + 11.0f, top.y}, {top.x - 1.0f, top.y - 10.0f}, {top.x - 1.0f, top.y + 10.0f}});
    return Union(ring, head);
}

Shape Undo() {
    // Restart's mirror: the ring opened between ten and twelve o'clock, the head at twelve pointing back.
    const float r = 19.0f;
    const Point centre{C, C + 2.0f};
    const Shape gap = Polygon({centre, {centre.x, centre.y - 60.0f}, {centre.x - 52.0f, centre.y - 30.0f}});
    const Shape ring = Subtract(Outline(Circle(centre.x, centre.y, r), STROKE), gap);
    const Point top{centre.x, centre.y - r};
    // These are Restart's offsets with x negated; a change to either head or gap needs the same
    // change in the other icon.
    const Shape head =
        Polygon({{top.x - 11.0f, top.y}, {top.x + 1.0f, top.y - 10.0f}, {top.x + 1.0f, top.y + 10.0f}});
    return Union(ring, head);
}

Canvas Draw(const Shape& shape) {
    Canvas canvas(UI_ICON_SIZE, UI_ICON_SIZE);
    canvas.Fill(shape, WHITE);
    return canvas;
}

// A question mark from the bold face inside a ring.
Canvas Help(const Fonts& fonts) {
    Canvas canvas = Draw(Outline(Circle(C, C, 25.0f), 4.5f));
    const TextMask mark = fonts.Render(FontFace::Bold, "?");
    // Scaling from the ink bounds leaves out blank margins in the mask, so the mark itself is
    // centred and 28 units high. Ink of 30 by 50 would become 16.8 by 28. The ink must have some
    // height, since it is the divisor.
    const Box ink = mark.mask.InkBounds();
    const float h = 28.0f;
    const float w = ink.Width() * h / ink.Height();
    canvas.DrawMask(mark.mask, ink, {C - w * 0.5f, C - h * 0.5f, C + w * 0.5f, C + h * 0.5f}, Solid(WHITE));
    return canvas;
}

}  // namespace

void BakeUiIcons(OutputFolder& out, const Fonts& fonts) {
    const std::string folder = "UI/Icons/";
    out.SavePng(folder + "Back.png", Draw(Back()));
    out.SavePng(folder + "Chart.png", Draw(Chart()));
    out.SavePng(folder + "Close.png", Draw(Close()));
    out.SavePng(folder + "Eye.png", Draw(Eye()));
    out.SavePng(folder + "Help.png", Help(fonts));
    out.SavePng(folder + "Info.png", Draw(Info()));
    out.SavePng(folder + "Menu.png", Draw(Menu()));
    out.SavePng(folder + "Palette.png", Draw(Palette()));
    out.SavePng(folder + "Play.png", Draw(Play()));
    out.SavePng(folder + "Restart.png", Draw(Restart()));
    out.SavePng(folder + "Share.png", Draw(Share()));
    out.SavePng(folder + "Star.png", Draw(Star()));
    out.SavePng(folder + "Trophy.png", Draw(Trophy()));
    out.SavePng(folder + "Undo.png", Draw(Undo()));
}

}  // namespace Tools
