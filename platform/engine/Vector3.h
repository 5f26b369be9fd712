/*
 * Holds three floats and builds its geometry from a few operators: Distance and Lerp go through
 * subtraction, addition and scaling, so a change to those reaches both. Operations return new
 * values, apart from the compound assignments. Describe lists the part of this that scripts see,
 * for whichever describer is passed in; Lua has no operators from here, only named methods.
 */
#pragma once
// A 3D vector value type (positions, scales, euler angles in degrees). Plain value; any thread.

#include <cmath>

#include <memory>
#include <optional>

#include "platform/engine/TextUtil.h"
#include "platform/engine/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    // z may be left out, so {x, y} gives a point in the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vector2 never turns into a Vector3 unnoticed; xy() goes the other way and
    // drops z.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Length of the difference, so the order of the points does not matter: (1, 2, 3) and (1, 5,
    // 7) differ by (0, -3, -4), which gives 5.
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // Multiplies part by part and stays a vector: (1, 2, 3) with (2, 2, 2) gives (2, 4, 6). Dot
    // sums the same products into one number.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: swapping a and b negates the result. Cross(right(), up()) is (0, 0, 1), that
    // is forward(); parallel vectors give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // t is not clamped, so values outside 0..1 extrapolate: from x = 0 to x = 10, t = 1.5 gives
    // 15.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

    constexpr Vector2 xy() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    // Compares the floats exactly, with no tolerance, so results reached by different roundings
    // can differ; a NaN part makes a vector unequal even to itself.
    constexpr bool operator==(const Vector3&) const = default;

    static void Describe(auto& d) {
        d.Class("engine.Vector3", "A 3D vector (positions, scales, directions); scripts get a copy on each read");
        d.ToString([](const Vector3& v) { return ValueText("Vector3", {v.x, v.y, v.z}); });
        d.Factory("a vector from x, y and z (missing parts 0)",
                  [](std::optional<float> x, std::optional<float> y, std::optional<float> z) {
                      return std::make_shared<Vector3>(Vector3{x.value_or(0), y.value_or(0), z.value_or(0)});
                  });
        d.Field("x", "first part", &Vector3::x);
        d.Field("y", "second part", &Vector3::y);
        d.Field("z", "third part", &Vector3::z);
        d.ReadOnly("magnitude", "length", &Vector3::magnitude);
        // Add, Sub and Mul return a new vector and leave the one they are called on unchanged.
        d.Method("Add", "the sum with another vector", [](const Vector3& a, const Vector3& o) { return a + o; });
        d.Method("Sub", "the difference from another vector", [](const Vector3& a, const Vector3& o) { return a - o; });
        d.Method("Mul", "scaled by a number", [](const Vector3& a, float s) { return a * s; });
        d.Method("Equals", "the same parts exactly", [](const Vector3& a, const Vector3& o) { return a == o; });
        d.StaticReadOnly("zero", "(0, 0, 0)", [] { return Vector3::zero(); });
        d.StaticReadOnly("one", "(1, 1, 1)", [] { return Vector3::one(); });
        d.StaticReadOnly("up", "(0, 1, 0)", [] { return Vector3::up(); });
        d.StaticReadOnly("right", "(1, 0, 0)", [] { return Vector3::right(); });
        d.StaticReadOnly("forward", "(0, 0, 1)", [] { return Vector3::forward(); });
        d.StaticFunction("Distance", "distance between two points",
                         [](const Vector3& a, const Vector3& o) { return Vector3::Distance(a, o); });
        d.StaticFunction("Dot", "dot product", [](const Vector3& a, const Vector3& o) { return Vector3::Dot(a, o); });
        d.StaticFunction("Lerp", "the point a fraction t of the way from a to b",
                         [](const Vector3& a, const Vector3& o, float t) { return Vector3::Lerp(a, o, t); });
    }
};

}  // namespace engine
