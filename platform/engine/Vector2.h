/*
 * Holds two floats and does arithmetic by returning new values; the compound operators are built
 * on the plain ones. Describe is a template over the describer it is given, so names, help texts
 * and accessors are listed here without including any Lua header, and the binding reaches them
 * through lua::BindDescribed.
 */
#pragma once
// A 2D vector value type (screen positions, UI sizes). Plain value; any thread.

#include <cmath>
#include <memory>
#include <optional>

#include "platform/engine/TextUtil.h"

namespace engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths: (3, 4) gives 25 here and 5
    // from magnitude(). A limit compared with it must be squared too.
    constexpr float sqrMagnitude() const { return x * x + y * y; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;

    static void Describe(auto& d) {
        d.Class("engine.Vector2", "A 2D vector (screen positions, UI sizes); scripts get a copy on each read");
        d.ToString([](const Vector2& v) { return ValueText("Vector2", {v.x, v.y}); });
        // Each part falls back on its own, so x alone gives (x, 0).
        d.Factory("a vector from x and y (missing parts 0)", [](std::optional<float> x, std::optional<float> y) {
            return std::make_shared<Vector2>(Vector2{x.value_or(0), y.value_or(0)});
        });
        d.Field("x", "horizontal part", &Vector2::x);
        d.Field("y", "vertical part", &Vector2::y);
        d.ReadOnly("magnitude", "length", &Vector2::magnitude);
        d.StaticReadOnly("zero", "(0, 0)", [] { return Vector2::zero(); });
        d.StaticReadOnly("one", "(1, 1)", [] { return Vector2::one(); });
    }
};

}  // namespace engine
