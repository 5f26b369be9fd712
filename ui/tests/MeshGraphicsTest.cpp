// Radar chart geometry and hit test, polygon image hits, mesh image set-up.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/PolygonCollider2D.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/CanvasRenderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/Texture2D.h"
#include "ui/MeshImage.h"
#include "ui/PolygonImage.h"
#include "ui/RadarChart.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Checks the geometry and hit areas of three canvas graphics without rendering anything. The radar
// chart tests take their chart from Chart, which places it on the fixture's canvas, and then ask
// for its corners, its mesh or a hit at a local or screen point. The polygon and mesh image tests
// build their own objects outside the canvas. Expected values follow from the 1280 x 720 screen
// set in SetUp and from the rectangle sizes, so changing either changes the numbers.
class MeshGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Screen::SetResolution(1280, 720);
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
    }
    void TearDown() override { engine::Engine::Reset(); }
    // A 200 x 200 chart centred on the screen point (640, 360).
    std::shared_ptr<RadarChart> Chart(std::vector<float> weights) {
        auto go = GameObject::Create("radar");
        go->transform()->SetParent(canvasObject->transform(), false);
        auto chart = go->AddComponent<RadarChart>();
        auto* rt = RectTransform::Ensure(go.get());
        // Both anchors at the middle of the canvas put the chart's pivot at (640, 360), and make
        // sizeDelta its real size.
        rt->set_anchorMin({0.5f, 0.5f});
        rt->set_anchorMax({0.5f, 0.5f});
        rt->set_sizeDelta({200, 200});
        chart->SetEdges(weights);
        return chart;
    }
    std::shared_ptr<GameObject> canvasObject;
};

TEST_F(MeshGraphicsTest, FourEqualWeightsMakeASquareOnItsCornerWithTheTopStraightUp) {
    auto chart = Chart({1, 1, 1, 1});
    // Corners run anticlockwise from the top. A weight of 1 reaches the full half-size of 100.
    const Vector2 expected[] = {{0, 100}, {-100, 0}, {0, -100}, {100, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(chart->Corner(i).x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(chart->Corner(i).y, expected[i].y, 1e-3) << i;
    }
    engine::Mesh mesh;
    chart->OnPopulateMesh(mesh);
    // Each wedge has three vertices of its own, 4 * 3 = 12, because the texture coordinates differ
    // between wedges at a shared corner. The index list therefore simply counts up, as the last
    // check shows.
    ASSERT_EQ(mesh.vertices.size(), 12u);
    EXPECT_EQ(mesh.triangleCount(), 4);
    // Wedge 0: centre, corner 1, corner 0, with their texture coordinates.
    EXPECT_NEAR(mesh.vertices[1].x, -100, 1e-3);
    EXPECT_NEAR(mesh.vertices[2].y, 100, 1e-3);
    EXPECT_EQ(mesh.uv[1], (Vector2{0, 1}));
    EXPECT_EQ(mesh.uv[2], (Vector2{1, 0}));
    EXPECT_EQ(mesh.triangles[5], 5);
}

TEST_F(MeshGraphicsTest, FewerThanThreeWeightsDrawThePlainRectangle) {
    auto chart = Chart({1, 1});
    engine::Mesh mesh;
    chart->OnPopulateMesh(mesh);
    // Two spokes enclose no area, so the chart falls back to a quad of four vertices and two
    // triangles.
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.triangleCount(), 2);
}

TEST_F(MeshGraphicsTest, HitTestCountsEdgesAndCollapsedWedges) {
    // The weight of 0 puts corner 1 on the centre. Wedges 0 and 1 shrink to lines, and what
    // remains is the triangle (0, 100), (0, -100), (100, 0).
    auto chart = Chart({1, 0, 1, 1});
    struct Row {
        Vector2 local;
        bool hit;
    };
    const Row rows[] = {
        {{0, 0}, true},       // the centre
        {{0, 50}, true},      // on the edge of spoke 0 (a wedge side)
        {{50, 50}, true},     // on the outer edge between spokes 0 and 3
        {{0, 99.9f}, true},
        {{-10, 10}, false},   // where spoke 1's weight of 0 took the area away
        {{-50, -1}, false},
        {{60, 60}, false},    // outside the outer edge
    };
    for (const Row& r : rows) EXPECT_EQ(chart->ContainsLocal(r.local), r.hit) << r.local.x << "," << r.local.y;
    // Through the screen: the chart's pivot sits at the screen centre.
    EXPECT_TRUE(chart->IsRaycastLocationValid({640 + 20, 360 + 20}, nullptr));
    EXPECT_FALSE(chart->IsRaycastLocationValid({640 - 20, 360 + 20}, nullptr));
    chart->raycastTarget = false;
    // The same point hit a moment ago, so only raycastTarget can account for the miss.
    EXPECT_FALSE(chart->IsRaycastLocationValid({640 + 20, 360 + 20}, nullptr));
}

TEST_F(MeshGraphicsTest, PolygonImageHitsInsideItsCollider) {
    auto go = GameObject::Create("poly");
    auto collider = go->AddComponent<engine::PolygonCollider2D>();
    // The slanted edge is the line x + y = 100: (50, 50) lies on it and counts as a hit, (60, 60)
    // is beyond it.
    collider->points = {{0, 0}, {100, 0}, {0, 100}};
    auto image = go->AddComponent<PolygonImage>();
    ASSERT_EQ(image->polygonCollider2D, collider);
    EXPECT_TRUE(image->IsRaycastLocationValid({10, 10}, nullptr));
    EXPECT_TRUE(image->IsRaycastLocationValid({50, 50}, nullptr));  // on the slanted edge
    EXPECT_FALSE(image->IsRaycastLocationValid({60, 60}, nullptr));
    auto bare = GameObject::Create("bare")->AddComponent<PolygonImage>();
    // Without a collider on the object there is no shape to hit, and the answer is false rather
    // than a failure.
    EXPECT_FALSE(bare->IsRaycastLocationValid({0, 0}, nullptr));
}

// A press and release at a screen point through the engine's input, as `marlin run --tap` does;
// true when the button on `go` clicked.
bool TapClicks(engine::GameObject& go, Vector2 at) {
    int clicks = 0;
    auto button = go.GetComponent<engine::Button>();
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { ++clicks; });
    engine::Input::SetMousePosition({at.x, at.y, 0});
    engine::Input::PressMouseButton(0);
    engine::Engine::Step(1.0 / 60);
    engine::Input::ReleaseMouseButton(0);
    engine::Engine::Step(1.0 / 60);
    button->onClick.RemoveAllListeners();
    return clicks == 1;
}

// Inside the rectangle the graphic's own shape decides: the raycaster asks its hit test.
TEST_F(MeshGraphicsTest, TapsHitOnlyTheShapeOfChartsAndPolygons) {
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // A 10 px chart (weights 0.1 of a 100 px radius) in a 200 x 200 rectangle at the centre.
    auto chart = Chart({0.1f, 0.1f, 0.1f, 0.1f});
    chart->gameObject()->AddComponent<engine::Button>();
    // A triangle in the screen's lower-left corner. Its collider is in world units, which an
    // overlay canvas centred on the screen makes screen pixels.
    canvasObject->transform()->set_position({640, 360, 0});
    auto poly = GameObject::Create("poly");
    poly->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = RectTransform::Ensure(poly.get());
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_pivot({0, 0});
    rt->set_sizeDelta({200, 200});
    poly->AddComponent<engine::PolygonCollider2D>()->points = {{0, 0}, {200, 0}, {0, 200}};
    poly->AddComponent<PolygonImage>();
    poly->AddComponent<engine::Button>();
    struct Row {
        GameObject* target;
        Vector2 at;
        bool clicks;
    };
    const Row rows[] = {
        {chart->gameObject(), {643, 363}, true},    // on the filled area
        {chart->gameObject(), {734, 454}, false},   // in the rectangle, far off the chart
        {chart->gameObject(), {900, 360}, false},   // outside the rectangle
        {poly.get(), {20, 20}, true},
        {poly.get(), {180, 180}, false},             // in the rectangle, beyond the slanted edge
    };
    for (const Row& r : rows)
        EXPECT_EQ(TapClicks(*r.target, r.at), r.clicks) << r.target->name() << " at " << r.at.x << "," << r.at.y;
}

TEST_F(MeshGraphicsTest, MeshImageChoosesItsMeshAndScalesAGivenOne) {
    auto go = GameObject::Create("mesh");
    // Kept inactive until both components are on it, so the image finds the renderer when
    // activation sets it up.
    go->SetActive(false);
    auto renderer = go->AddComponent<engine::CanvasRenderer>();
    auto image = go->AddComponent<MeshImage>();
    go->SetActive(true);
    ASSERT_TRUE(renderer->mesh());
    EXPECT_EQ(renderer->mesh()->vertices.size(), 4u);
    // With no mesh given, the image builds a quad over its rectangle of 100 x 100, whose first
    // vertex is the corner at (50, 50).
    EXPECT_EQ(renderer->mesh()->vertices[0], (engine::Vector3{50, 50, 0}));
    EXPECT_EQ(renderer->texture(), engine::Texture2D::whiteTexture());
    auto given = std::make_shared<engine::Mesh>();
    // Given vertices are in units of the rectangle's size, so 0.5 becomes 0.5 * 100 = 50 in the
    // renderer.
    given->vertices = {{0.5f, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    given->triangles = {0, 1, 2};
    image->mesh = given;
    image->color = {1, 0, 0, 1};
    // Passes the new mesh and colour on to the renderer, which the checks below read.
    image->setRender();
    EXPECT_EQ(renderer->mesh()->vertices[0], (engine::Vector3{50, 0, 0}));
    EXPECT_EQ(renderer->color(), (engine::Color{1, 0, 0, 1}));
    go->SetActive(false);
    // Deactivation takes the mesh away from the renderer, so a hidden image leaves nothing to
    // draw.
    EXPECT_FALSE(renderer->mesh());
}

}  // namespace
