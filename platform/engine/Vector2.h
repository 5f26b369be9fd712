/*
 * Holds an x/y pair of floats with component-wise arithmetic. The binary operators return new
 * values, and += and -= are built on + and -, so a change to those carries over.
 */
#pragma once
// A 2D vector value type (screen positions, UI sizes). Plain value; any thread.

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    // (3, 4) gives 5; the square root keeps this from being constexpr.
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Enough for comparing lengths: longer than 5 means above 25.
    constexpr float sqrMagnitude() const { return x * x + y * y; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;
};

}  // namespace engine
