// Signed distance shapes: a shape gives, for a point, its distance in pixels to
// the outline, negative inside. Distances make anti-aliased edges exact (the
// canvas turns them into coverage) and let outlines, glows and unions fall out
// of plain arithmetic.
#pragma once

#include <functional>
#include <vector>

namespace Tools {

using Shape = std::function<float(float x, float y)>;

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

Shape Circle(float cx, float cy, float radius);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundedRect(float x0, float y0, float x1, float y1, float radius);
// A stroke of the given width between two points with round ends.
Shape Capsule(Point a, Point b, float width);
// Any simple polygon, corners in order.
Shape Polygon(std::vector<Point> corners);

Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
// a with b cut away.
Shape Subtract(Shape a, Shape b);
// The outline of a shape as a band of the given width centred on its edge.
Shape Outline(Shape s, float width);
// Grown outward (positive) or shrunk (negative) by a distance.
Shape Grow(Shape s, float distance);
// Turned by degrees (clockwise on screen) about a centre.
Shape Rotate(Shape s, float cx, float cy, float degrees);
Shape Translate(Shape s, float dx, float dy);

// Coverage of a pixel by a shape: 1 well inside, 0 well outside, a one-pixel ramp
// across the edge.
float EdgeCoverage(float distance);
// Coverage with a wide soft edge, for shadows and glows: 1 at -softness, 0 at +softness.
float SoftCoverage(float distance, float softness);

}  // namespace Tools
