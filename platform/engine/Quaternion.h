/*
 * Holds four floats that the operations read as a rotation, with the script description beside
 * them. Factories such as Euler and AngleAxis produce unit quaternions; the product and the
 * rotation of a vector rely on that length and do not restore it, so long chains of products may
 * need Normalized.
 */
#pragma once
// A rotation as a unit quaternion. Euler angles are in degrees and applied in the engine's
// order: Z first, then X, then Y. Plain value; any thread.

#include <memory>

#include "platform/engine/TextUtil.h"
#include "platform/engine/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    // With the zeros above, a default-constructed value is the identity, not a zero quaternion.
    float w = 1;

    constexpr Quaternion() = default;
    // Stores the parts as given; nothing is normalised.
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion Inverse() const;
    Quaternion Normalized() const;
    static float Angle(Quaternion a, Quaternion b);  // degrees

    // a * b turns by b first, then by a.
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    // Compares the parts exactly: q and -q turn vectors the same way but are unequal, and rounding
    // also counts. Angle suits a comparison with tolerance.
    constexpr bool operator==(const Quaternion&) const = default;

    static void Describe(auto& d) {
        d.Class("engine.Quaternion", "A rotation as a unit quaternion; scripts get a copy on each read");
        d.ToString([](const Quaternion& v) { return ValueText("Quaternion", {v.x, v.y, v.z, v.w}); });
        d.Factory("a quaternion from its four parts",
                  [](float x, float y, float z, float w) { return std::make_shared<Quaternion>(x, y, z, w); });
        d.Field("x", "first vector part", &Quaternion::x);
        d.Field("y", "second vector part", &Quaternion::y);
        d.Field("z", "third vector part", &Quaternion::z);
        d.Field("w", "scalar part", &Quaternion::w);
        d.StaticReadOnly("identity", "no rotation", [] { return Quaternion::identity(); });
        d.StaticFunction("Euler", "the rotation of Euler angles in degrees (Z, then X, then Y)",
                         [](float x, float y, float z) { return Quaternion::Euler(x, y, z); });
    }
};

}  // namespace engine
