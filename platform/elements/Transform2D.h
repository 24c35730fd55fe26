#pragma once

#include <optional>

#include "common/core/Vector2.h"

namespace platform {

using Game::Vector2;

// A 2-D affine transform in layout space (y up): p' = (a·x + c·y + tx, b·x + d·y + ty).
// Element transforms compose parent × child.
struct Transform2D {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // Translate · rotate (degrees, counter-clockwise) · scale.
    static Transform2D FromParts(Vector2 translation, float rotationDegrees, Vector2 scale);

    Vector2 Apply(Vector2 point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    Vector2 ApplyToVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Transform2D operator*(const Transform2D& inner) const;
    // None when the transform squashes everything onto a line or a point.
    std::optional<Transform2D> Inverse() const;

    // The turn of the transformed axes, degrees counter-clockwise (for a
    // mirrored transform, the turn of its y axis).
    float RotationDegrees() const;
    // The lengths of the transformed unit x and y axes.
    Vector2 AxisScale() const;
};

}  // namespace platform
