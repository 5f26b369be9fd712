// Models of rendering state: camera conversions, polygon containment, materials, renderers.
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/PolygonCollider2D.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

// Resets the engine on both sides of a test and fixes the screen at 1280 by 720, which the
// expected pixel positions depend on.
class RenderModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Screen::SetResolution(1280, 720);
    }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(RenderModelTest, CameraScreenToWorldRoundTripsForBothProjections) {
    auto go = GameObject::Create("cam");
    go->transform()->set_position({1, 2, -10});
    // Moved and turned, so the round trip has to undo the camera's transform as well as its
    // projection.
    go->transform()->set_eulerAngles({0, 30, 0});
    auto cam = go->AddComponent<Camera>();
    const Vector3 points[] = {{0, 0, 0}, {3, -1, 4}, {-2, 5, 20}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (const Vector3& w : points) {
            const Vector3 s = cam->WorldToScreenPoint(w);
            // The screen point's z must carry the depth, since x and y alone fix only a line in
            // the world.
            const Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(back.x, w.x, 1e-3) << ortho;
            EXPECT_NEAR(back.y, w.y, 1e-3) << ortho;
            EXPECT_NEAR(back.z, w.z, 1e-3) << ortho;
        }
    }
}

TEST_F(RenderModelTest, OrthographicCameraMapsItsViewToTheWholeScreen) {
    auto go = GameObject::Create("ui camera");
    auto cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    // This is half the view's height: 360 units cover half of 720 pixels, so a unit is a pixel.
    // Half the width is 360 * 1280 / 720 = 640, which puts (640, 360) at the screen's far corner.
    cam->orthographicSize = 360;
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 1});
    EXPECT_FLOAT_EQ(centre.x, 640);
    EXPECT_FLOAT_EQ(centre.y, 360);
    const Vector3 corner = cam->WorldToScreenPoint({640, 360, 1});
    EXPECT_FLOAT_EQ(corner.x, 1280);
    EXPECT_FLOAT_EQ(corner.y, 720);
}

TEST_F(RenderModelTest, PolygonContainsItsInsideAndItsEdgesButNotTheOutside) {
    const std::vector<Vector2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Row {
        Vector2 p;
        bool inside;
    };
    // Points on an edge or a corner count as inside; 10.01 is already outside.
    const Row rows[] = {{{5, 5}, true},  {{10, 5}, true},  {{0, 0}, true},   {{5, 10}, true},
                        {{10.01f, 5}, false}, {{-1, 5}, false}, {{5, 11}, false}};
    for (const Row& r : rows) EXPECT_EQ(PolygonCollider2D::Contains(square, r.p), r.inside) << r.p.x << "," << r.p.y;
    // A concave L: its notch is outside.
    const std::vector<Vector2> ell{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    EXPECT_TRUE(PolygonCollider2D::Contains(ell, {2, 8}));
    // (8, 8) lies within the L's bounding box, so a test of the box alone would wrongly accept it.
    EXPECT_FALSE(PolygonCollider2D::Contains(ell, {8, 8}));
    // Two points enclose no area, so not even one of them is contained.
    EXPECT_FALSE(PolygonCollider2D::Contains({{0, 0}, {1, 1}}, {0, 0}));
}

TEST_F(RenderModelTest, ColliderTestsWorldPointsInItsObjectsSpace) {
    auto go = GameObject::Create("shape");
    go->transform()->set_position({100, 50, 0});
    auto poly = go->AddComponent<PolygonCollider2D>();
    poly->points = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    // Relative to the object at (100, 50) this is (3, 2), inside the square of half-width 5. The
    // same (3, 2) given as a world point becomes (-97, -48) and misses.
    EXPECT_TRUE(poly->OverlapPoint({103, 52}));
    EXPECT_FALSE(poly->OverlapPoint({3, 2}));
}

TEST_F(RenderModelTest, MaterialPropertiesAndARenderersOwnCopy) {
    auto shared = std::make_shared<Material>("UI/Default");
    shared->SetFloat("_MinX", 2);
    auto go = GameObject::Create("r");
    auto r = go->AddComponent<Renderer>();
    r->sharedMaterial = shared;
    // The first call makes the renderer's own copy, starting from the shared values; later calls
    // return that same copy, and changes to it do not reach the shared material.
    auto own = r->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(r->material(), own);
    EXPECT_FLOAT_EQ(own->GetFloat("_MinX"), 2);
    own->SetFloat("_MinX", 3);
    EXPECT_FLOAT_EQ(shared->GetFloat("_MinX"), 2);
    EXPECT_FLOAT_EQ(own->GetFloat("_Missing"), 0);
    EXPECT_EQ(own->GetColor("_Color"), Color::white());
    // Reading the missing colour gave a default of white without adding the property.
    EXPECT_FALSE(own->HasProperty("_Color"));
}

}  // namespace
}  // namespace engine
