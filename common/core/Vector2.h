#pragma once

namespace Game {

// A two-component point or size in layout units (y grows upward).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Vector2&, const Vector2&) = default;
    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float k) const { return {x * k, y * k}; }
};

// Linear interpolation, the only easing the table's movements use.
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}

}  // namespace Game
