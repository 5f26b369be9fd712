#pragma once
// A 4×4 matrix of floats for transforms and projections, applied to column vectors
// (p' = M · p). Projections follow the OpenGL convention the renderers read: camera space looks
// down -z and clip z runs from -1 (near) to 1 (far). A value type.

#include <array>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"

namespace engine {

struct Matrix4x4 {
    std::array<std::array<float, 4>, 4> m{};  // m[row][column]

    static Matrix4x4 identity();
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Translation · rotation · scale.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float zNear, float zFar);

    float operator()(int row, int column) const { return m[static_cast<size_t>(row)][static_cast<size_t>(column)]; }
    float& operator()(int row, int column) { return m[static_cast<size_t>(row)][static_cast<size_t>(column)]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    // The point with w = 1, divided by the resulting w.
    Vector3 MultiplyPoint(Vector3 p) const;
    // The point with w = 1, without the divide (affine matrices).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 transpose() const;
    // The inverse; the zero matrix when this one has none.
    Matrix4x4 inverse() const;
    bool operator==(const Matrix4x4&) const = default;
};

}  // namespace engine
