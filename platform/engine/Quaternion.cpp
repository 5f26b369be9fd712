/*
 * Does the arithmetic of rotations: builds them from angles, reads angles back, combines them and
 * applies them to vectors. Angles enter and leave in degrees and are radians only inside. A
 * zero-length axis or quaternion yields identity instead of a division by zero.
 */
#include "platform/engine/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// fmod keeps the sign, so -30 stays -30 there and becomes 330 by the added turn.
float WrapDegrees(float deg) {
    float wrapped = std::fmod(deg, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // Values a hair below 360 read as 0, so identity round-trips to (0, 0, 0).
    if (wrapped >= 359.9999f) wrapped = 0;
    return wrapped;
}
}  // namespace

// Dividing by len allows an axis of any nonzero length: 90 degrees about (0, 2, 0) gives y = w =
// 0.7071.
Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    float len = axis.magnitude();
    if (len == 0) return identity();
    float half = deg * kDegToRad * 0.5f;
    float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied Z, then X, then Y.
    Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
    Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
    Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalized();
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    // r12 is minus the sine of the X angle; the clamp keeps a rounding excess from turning asin
    // into NaN.
    float xAngle = std::asin(std::clamp(-r12, -1.0f, 1.0f));
    float yAngle;
    float zAngle;
    // False within about 0.26 degrees of X = 90 or -90, where Y and Z turn about the same axis:
    // Euler(90, 30, 10) reads back as (90, 20, 0).
    if (std::fabs(r12) < 0.99999f) {
        yAngle = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
        zAngle = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
    } else {
        // Gimbal lock: fold the roll into the yaw.
        yAngle = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
        zAngle = 0;
    }
    return {WrapDegrees(xAngle * kRadToDeg), WrapDegrees(yAngle * kRadToDeg), WrapDegrees(zAngle * kRadToDeg)};
}

Quaternion Quaternion::Inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n == 0) return identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n == 0) return identity();
    return {x / n, y / n, z / n, w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence fabs. Both inputs must have unit length.
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(dot, 1.0f)) * kRadToDeg;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expects unit length, since nothing is normalised here.
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

}  // namespace engine
