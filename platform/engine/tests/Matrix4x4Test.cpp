// Matrix maths against values worked by hand: transforms, their inverse, and the orthographic
// and perspective projections' clip planes.
#include <gtest/gtest.h>

#include "platform/engine/Matrix4x4.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Matrix4x4Test, TransformsWorkedByHand) {
    // Scale 2, turn 90° about y ((1, 0, 0) -> (0, 0, -1)), then move by (1, 2, 3).
    const Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    ExpectNear(trs.MultiplyPoint3x4({1, 0, 0}), {1, 2, 1});
    ExpectNear(trs.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
    ExpectNear(trs.MultiplyVector({0, 1, 0}), {0, 2, 0});
    const Matrix4x4 back = trs.inverse();
    ExpectNear(back.MultiplyPoint3x4({1, 2, 1}), {1, 0, 0});
    const Matrix4x4 product = trs * back;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(product(i, j), i == j ? 1 : 0, 1e-5) << i << "," << j;
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4{}) << "no inverse: the zero matrix";
    EXPECT_EQ(Matrix4x4::Translate({1, 2, 3}).transpose()(3, 0), 1);
}

TEST(Matrix4x4Test, OrthographicClipPlanes) {
    // x -2..2, y -1..1, looking down -z from 0 to 10.
    const Matrix4x4 ortho = Matrix4x4::Ortho(-2, 2, -1, 1, 0, 10);
    ExpectNear(ortho.MultiplyPoint({2, 1, -10}), {1, 1, 1});
    ExpectNear(ortho.MultiplyPoint({-2, -1, 0}), {-1, -1, -1});
    ExpectNear(ortho.MultiplyPoint({1, 0, -5}), {0.5f, 0, 0});
}

TEST(Matrix4x4Test, PerspectiveClipPlanes) {
    // 90° (tan 45° = 1), aspect 2, near 1, far 3: the near plane's corner (2, 1, -1) and the far
    // plane's (6, 3, -3) land on the clip cube's corners.
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 3);
    ExpectNear(p.MultiplyPoint({2, 1, -1}), {1, 1, -1});
    ExpectNear(p.MultiplyPoint({-6, -3, -3}), {-1, -1, 1});
    // Half way in depth (z = -2): clip z = (-2)(-2) - 3 = 1 over w = 2, so 0.5, past the middle.
    ExpectNear(p.MultiplyPoint({0, 0, -2}), {0, 0, 0.5f});
}

}  // namespace
}  // namespace engine
