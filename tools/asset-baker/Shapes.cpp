/*
 * Builds shapes as closures that map a point to a signed distance, negative inside. The basic
 * shapes compute it from their own geometry; the combinators take over the shapes passed to them
 * and call these again for each point asked about, so nesting adds a call per part. Nothing is
 * evaluated until a finished shape is sampled. EdgeCoverage and SoftCoverage then turn the
 * distance into an opacity from 0 to 1.
 */
#include "tools/asset-baker/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace Tools {
namespace {

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

}  // namespace

Shape Circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return Length(x - cx, y - cy) - radius; };
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    // Scaled-circle estimate: exact on the axes, close enough near the edge for a one-pixel ramp.
    return [=](float x, float y) {
        // k is 1 on the outline itself, so the result crosses zero there. Both radii are divisors
        // and must not be zero.
        const float k = Length((x - cx) / rx, (y - cy) / ry);
        return (k - 1.0f) * std::min(rx, ry);
    };
}

Shape RoundedRect(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) * 0.5f;
    const float cy = (y0 + y1) * 0.5f;
    // Half the size of an inner box whose corners are the centres of the corner arcs. A 108 by 56
    // box with radius 28 gives 26 by 0, which is a pill.
    const float hx = (x1 - x0) * 0.5f - radius;
    const float hy = (y1 - y0) * 0.5f - radius;
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - hx;
        const float qy = std::abs(y - cy) - hy;
        const float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
        const float inside = std::min(std::max(qx, qy), 0.0f);
        return outside + inside - radius;
    };
}

Shape Capsule(Point a, Point b, float width) {
    return [=](float x, float y) {
        const float px = x - a.x;
        const float py = y - a.y;
        const float bx = b.x - a.x;
        const float by = b.y - a.y;
        const float lengthSquared = bx * bx + by * by;
        // Clamping keeps the nearest point on the segment, which rounds the ends. Two equal points
        // make a disc instead of a division by zero.
        const float h =
            lengthSquared > 0.0f ? std::clamp((px * bx + py * by) / lengthSquared, 0.0f, 1.0f) : 0.0f;
        return Length(px - bx * h, py - by * h) - width * 0.5f;
    };
}

Shape Polygon(std::vector<Point> corners) {
    return [corners = std::move(corners)](float x, float y) {
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        const std::size_t n = corners.size();
        // j trails i and starts at the last corner, so the closing edge is included. With no
        // corners the loop is skipped and every point counts as far outside.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = corners[j];
            const Point& b = corners[i];
            const float ex = b.x - a.x;
            const float ey = b.y - a.y;
            const float wx = x - a.x;
            const float wy = y - a.y;
            const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            best = std::min(best, Length(wx - ex * h, wy - ey * h));
            // Even-odd crossing test along a horizontal ray.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) {
                // ey cannot be zero here, because the two corners lie on different sides of y.
                inside = !inside;
            }
        }
        return inside ? -best : best;
    };
}

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so a point must be in a and out of b.
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Shape Outline(Shape s, float width) {
    return [s = std::move(s), width](float x, float y) { return std::abs(s(x, y)) - width * 0.5f; };
}

Shape Grow(Shape s, float distance) {
    return [s = std::move(s), distance](float x, float y) { return s(x, y) - distance; };
}

Shape Rotate(Shape s, float cx, float cy, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float sn = std::sin(radians);
    return [s = std::move(s), cx, cy, c, sn](float x, float y) {
        // Sample the unturned shape at the point turned back.
        const float dx = x - cx;
        const float dy = y - cy;
        // With 90 degrees, a point 10 right of the centre samples 10 above it: the top has moved
        // to the right.
        return s(cx + dx * c + dy * sn, cy - dx * sn + dy * c);
    };
}

Shape Translate(Shape s, float dx, float dy) {
    return [s = std::move(s), dx, dy](float x, float y) { return s(x - dx, y - dy); };
}

float EdgeCoverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float SoftCoverage(float distance, float softness) {
    // Softness must be above zero. With softness 3, distance 1.5 gives t = 0.25 and a coverage of
    // about 0.16.
    const float t = std::clamp(0.5f - distance / (2.0f * softness), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace Tools
