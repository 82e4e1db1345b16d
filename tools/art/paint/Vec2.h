/*
 * A plain two-component float vector with free operators for sum, difference, scaling by a float
 * on either side, dot product and linear interpolation, all taking and returning values.
 */
#pragma once

#include <cmath>

namespace paint
{
    struct Vec2
    {
        float x = 0.0f;
        float y = 0.0f;

        constexpr Vec2() = default;
        constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

        float length() const { return std::sqrt(x * x + y * y); }
        Vec2 normalized() const
        {
            const float l = length();
            // A zero-length vector normalizes to (0, 0) instead of dividing by zero, so coincident
            // points give a zero direction.
            return l > 0.0f ? Vec2(x / l, y / l) : Vec2(0.0f, 0.0f);
        }
        /// Turned a quarter to the left in screen space (y down).
        Vec2 perpendicular() const { return Vec2(-y, x); }
    };

    inline Vec2 operator+(Vec2 a, Vec2 b) { return Vec2(a.x + b.x, a.y + b.y); }
    inline Vec2 operator-(Vec2 a, Vec2 b) { return Vec2(a.x - b.x, a.y - b.y); }
    inline Vec2 operator*(Vec2 a, float k) { return Vec2(a.x * k, a.y * k); }
    inline Vec2 operator*(float k, Vec2 a) { return Vec2(a.x * k, a.y * k); }
    inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t); }
}
