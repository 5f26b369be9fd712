// Light camera fits against values worked by hand, and the fitted volume covering the box for
// lights turned every way.
#include <gtest/gtest.h>

#include "app/tests/CoreTestFixture.h"
#include "effects/ShadowUtils.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"

namespace {

using engine::Bounds;
using engine::Vector3;

class ShadowUtilsTest : public marlin::testing::CoreTest {
protected:
    engine::Transform& Light(Vector3 eulerDegrees = {}) {
        light = engine::GameObject::Create("light");
        light->transform()->set_eulerAngles(eulerDegrees);
        return *light->transform();
    }
    std::shared_ptr<engine::GameObject> light;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST_F(ShadowUtilsTest, BoxFitWorkedByHand) {
    // Box at (0, 0, 10), half-extents (1, 2, 3); light looking along +z from the centre: the
    // corners span x ±1, y ±2, z -3..3, so the light backs up by 3 to z = 7 and sees 0..6.
    auto& t = Light();
    const LightProjection p = ShadowUtils::FitToBox(Bounds({0, 0, 10}, {2, 4, 6}), t);
    ExpectNear(t.position(), {0, 0, 7});
    EXPECT_FLOAT_EQ(p.orthographicSize, 2);
    EXPECT_FLOAT_EQ(p.aspect, 0.5f);
    EXPECT_EQ(p.nearClipPlane, 0);
    EXPECT_FLOAT_EQ(p.farClipPlane, 6);
}

TEST_F(ShadowUtilsTest, BoxFitWithALightLookingDown) {
    // Turned 90° about x the light looks along -y; the unit box at (5, 0, 0) spans local z -1..1,
    // so the light rises by 1 to (5, 1, 0).
    auto& t = Light({90, 0, 0});
    const LightProjection p = ShadowUtils::FitToBox(Bounds({5, 0, 0}, {2, 2, 2}), t);
    ExpectNear(t.position(), {5, 1, 0});
    EXPECT_NEAR(p.orthographicSize, 1, 1e-5);
    EXPECT_NEAR(p.aspect, 1, 1e-5);
    EXPECT_NEAR(p.farClipPlane, 2, 1e-5);
}

TEST_F(ShadowUtilsTest, TheFittedVolumeCoversTheBoxForEveryTurn) {
    const Vector3 turns[] = {{0, 0, 0}, {90, 0, 0}, {45, 30, 0}, {-60, 120, 15}, {180, 0, 0}, {10, 200, 77}};
    const Bounds box({3, -2, 8}, {4, 1, 6});
    for (const auto& turn : turns) {
        auto& t = Light(turn);
        const LightProjection p = ShadowUtils::FitToBox(box, t);
        for (const auto& corner : box.Corners()) {
            const Vector3 local = t.InverseTransformPoint(corner);
            EXPECT_GE(local.z, -1e-4) << "behind the near plane, turn " << turn.x << "," << turn.y << "," << turn.z;
            EXPECT_LE(local.z, p.farClipPlane + 1e-4);
            EXPECT_LE(std::fabs(local.y), p.orthographicSize + 1e-4);
            EXPECT_LE(std::fabs(local.x), p.orthographicSize * p.aspect + 1e-4);
        }
    }
}

TEST_F(ShadowUtilsTest, ViewCornersAndViewFitWorkedByHand) {
    // A 90° camera at the origin (tan 45° = 1), aspect 2, near 1, far 3: the near corners are
    // (±2, ±1, 1) and the far ones (±6, ±3, 3); their average is (0, 0, 2).
    auto view = engine::GameObject::Create("main");
    const ViewVolume volume{90, 2, 1, 3};
    const auto corners = ShadowUtils::ViewCorners(*view->transform(), volume);
    ExpectNear(corners[0], {-2, -1, 1});
    ExpectNear(corners[3], {2, 1, 1});
    ExpectNear(corners[4], {-6, -3, 3});
    ExpectNear(corners[7], {6, 3, 3});
    // The light at (0, 0, 2) sees z -1..1: it backs up to (0, 0, 1) and covers 0..2.
    auto& t = Light();
    const LightProjection p = ShadowUtils::FitToView(*view->transform(), volume, t);
    ExpectNear(t.position(), {0, 0, 1});
    EXPECT_NEAR(p.orthographicSize, 3, 1e-4);
    EXPECT_NEAR(p.aspect, 2, 1e-4);
    EXPECT_NEAR(p.farClipPlane, 2, 1e-4);
}

TEST_F(ShadowUtilsTest, AFlatEmptyBoxKeepsASquareView) {
    auto& t = Light();
    const LightProjection p = ShadowUtils::FitToBox(Bounds(), t);
    EXPECT_EQ(p.orthographicSize, 0);
    EXPECT_EQ(p.aspect, 1);
    EXPECT_EQ(p.farClipPlane, 0);
}

TEST(BoundsTest, EncapsulateAlwaysKeepsWhatItHad) {
    // A zero box at the origin grown around a box far away still contains the origin.
    Bounds box;
    box.Encapsulate(Bounds({10, 5, -4}, {2, 2, 2}));
    EXPECT_TRUE(box.Contains({0, 0, 0}));
    EXPECT_TRUE(box.Contains({11, 6, -5}));
    ExpectNear(box.min(), {0, 0, -5});
    ExpectNear(box.max(), {11, 6, 0});
    ExpectNear(box.center, {5.5f, 3, -2.5f});
}

}  // namespace
