/*
 * Builds, chains, inverts and takes apart the affine transforms that place elements, treating a to
 * d as the turned and scaled axes and tx, ty as the shift.
 */
#include "platform/elements/Transform2D.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {
constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;
}

Transform2D Transform2D::FromParts(Vector2 translation, float rotationDegrees, Vector2 scale) {
    const float radians = rotationDegrees * DEGREES_TO_RADIANS;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {cosine * scale.x, sine * scale.x, -sine * scale.y,
            cosine * scale.y, translation.x,  translation.y};
}

Transform2D Transform2D::operator*(const Transform2D& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

std::optional<Transform2D> Transform2D::Inverse() const {
    const float determinant = a * d - b * c;
    if (std::fabs(determinant) < 1e-12f) {
        return std::nullopt;
    }
    const float k = 1.0f / determinant;
    Transform2D inverse{d * k, -b * k, -c * k, a * k, 0.0f, 0.0f};
    // Undoing the shift needs the inverted axes first, because the old shift has to pass through
    // them: scale 2 with tx 10 gives a = 0.5 and tx = -5.
    inverse.tx = -(inverse.a * tx + inverse.c * ty);
    inverse.ty = -(inverse.b * tx + inverse.d * ty);
    return inverse;
}

// With scale (-1, 1) and no rotation the x axis alone would read as a half turn, but the negative
// determinant selects the y axis, atan2(0, 1), so the result is 0.
float Transform2D::RotationDegrees() const {
    // A mirrored transform (a flip past 90 degrees) keeps the y axis' turn, so
    // a card flipped about its vertical axis is not drawn upside down.
    const float angle = a * d - b * c >= 0.0f ? std::atan2(b, a) : std::atan2(-c, d);
    return angle / DEGREES_TO_RADIANS;
}

Vector2 Transform2D::AxisScale() const {
    return {std::hypot(a, b), std::hypot(c, d)};
}

}  // namespace platform
