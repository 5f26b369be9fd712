// The shadow behaviours on the frame loop: the light camera fitted to a box and to the main
// camera's view, the depth camera's set-up, the receiver's parameters and the projector fit
// around its casters, against values worked by hand.
#include <gtest/gtest.h>

#include <memory>

#include "app/tests/CoreTestFixture.h"
#include "effects/CreateDepthMap.h"
#include "effects/ShadowMap.h"
#include "effects/ShadowProjector.h"
#include "effects/ShadowUtils.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Projector.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screen.h"

namespace {

using engine::Bounds;
using engine::Camera;
using engine::GameObject;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

class ShadowsTest : public marlin::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Screen::SetResolution(200, 100);
    }
    std::shared_ptr<Camera> CameraAt(const char* name, Vector3 position, const char* tag = nullptr) {
        auto go = GameObject::Create(name);
        go->transform()->set_position(position);
        if (tag) go->set_tag(tag);
        return go->AddComponent<Camera>();
    }
    std::shared_ptr<engine::MeshRenderer> CasterAt(const char* name, Vector3 position, Vector3 size) {
        auto go = GameObject::Create(name);
        go->transform()->set_position(position);
        auto renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->localBounds = Bounds({}, size);
        return renderer;
    }
};

TEST_F(ShadowsTest, TheBoxFitSetsTheLightCamera) {
    // Box at (0, 0, 10), half-extents (1, 2, 3): the light backs up to z = 7 and sees 0..6.
    auto light = CameraAt("light", {5, 5, 5});
    ShadowUtils::SetLightCamera(Bounds({0, 0, 10}, {2, 4, 6}), *light);
    ExpectNear(light->transform()->position(), {0, 0, 7});
    EXPECT_TRUE(light->orthographic);
    EXPECT_FLOAT_EQ(light->aspect(), 0.5f) << "the fit's aspect, not the screen's 2";
    EXPECT_FLOAT_EQ(light->orthographicSize, 2);
    EXPECT_EQ(light->nearClipPlane, 0);
    EXPECT_FLOAT_EQ(light->farClipPlane, 6);
}

TEST_F(ShadowsTest, ABoxBehindTheLightMovesItBackUntilTheNearPlaneCoversIt) {
    // The light at z = 100 looks along +z at a unit box at the origin, which lies wholly
    // behind it; after the fit it stands at z = -1, the box's near face on its near plane.
    auto light = CameraAt("light", {0, 0, 100});
    ASSERT_LT(light->transform()->InverseTransformPoint({0, 0, 1}).z, 0) << "the box starts behind the light";
    const Bounds box({}, {2, 2, 2});
    ShadowUtils::SetLightCamera(box, *light);
    ExpectNear(light->transform()->position(), {0, 0, -1});
    EXPECT_EQ(light->nearClipPlane, 0);
    EXPECT_FLOAT_EQ(light->farClipPlane, 2);
    float nearest = 1e9f;
    for (const auto& corner : box.Corners())
        nearest = std::min(nearest, light->transform()->InverseTransformPoint(corner).z);
    EXPECT_NEAR(nearest, 0, 1e-5) << "the nearest corner sits on the near plane";
}

TEST_F(ShadowsTest, TheDepthCameraIsSetUpAndFollowsTheMainView) {
    // Main camera at the origin: 90°, aspect 2 (the screen), near 1, far 3. Its far corners are
    // (±6, ±3, 3); the light (looking along +z) ends at (0, 0, 1) covering 0..2, half-height 3.
    auto main = CameraAt("main", {}, "MainCamera");
    main->fieldOfView = 90;
    main->nearClipPlane = 1;
    main->farClipPlane = 3;
    auto lightObject = GameObject::Create("light");
    auto light = lightObject->AddComponent<Camera>();
    auto depth = lightObject->AddComponent<CreateDepthMap>();
    depth->depthMapShader = "Hidden/Depth";
    engine::Engine::Step(0.02);
    EXPECT_EQ(depth->lightCamera, light);
    EXPECT_EQ(depth->mainCamera, main);
    EXPECT_TRUE(light->rendersDepth);
    EXPECT_EQ(light->clearMode, engine::CameraClearMode::SolidColor);
    EXPECT_EQ(light->backgroundColor, engine::Color::white());
    EXPECT_EQ(light->replacementShader(), "Hidden/Depth");
    EXPECT_EQ(light->replacementTag(), "RenderType");
    ASSERT_TRUE(light->targetTexture);
    EXPECT_EQ(light->targetTexture->width(), 200);
    EXPECT_EQ(light->targetTexture->height(), 100);
    EXPECT_EQ(light->targetTexture->depthBits(), 0);
    EXPECT_EQ(light->targetTexture->format(), engine::RenderTextureFormat::Rgba8);
    ExpectNear(lightObject->transform()->position(), {0, 0, 1}, "fitted after the frame's updates");
    EXPECT_NEAR(light->orthographicSize, 3, 1e-4);
    EXPECT_NEAR(light->aspect(), 2, 1e-4);
    EXPECT_NEAR(light->farClipPlane, 2, 1e-4);

    // The main camera moves; the next frame's fit follows it.
    main->transform()->set_position({0, 0, 10});
    engine::Engine::Step(0.02);
    ExpectNear(lightObject->transform()->position(), {0, 0, 11}, "followed");
}

TEST_F(ShadowsTest, TheReceiverGetsTheLightCamerasMatricesDepthPictureAndPlanes) {
    // Light camera at the origin looking along +z, half-height 1, aspect 1, planes 0..2: the
    // device view-projection into a texture is diag(1, -1, 0.5, 1), so world (0, 1, 0) lands
    // on the texture's top row (y -1) at depth 0 and (1, 0, 2) on its right edge at depth 1.
    auto light = CameraAt("light", {}, "LightCamera");
    light->orthographic = true;
    light->orthographicSize = 1;
    light->set_aspect(1);
    light->nearClipPlane = 0;
    light->farClipPlane = 2;
    light->targetTexture = std::make_shared<engine::RenderTexture>(64, 64, 0);
    auto ground = GameObject::Create("ground");
    auto renderer = ground->AddComponent<engine::MeshRenderer>();
    auto receiver = ground->AddComponent<ShadowMap>();
    engine::Engine::Step(0.02);
    ASSERT_TRUE(receiver->mat);
    EXPECT_EQ(receiver->mat, renderer->material()) << "the renderer's own material";
    const engine::Matrix4x4 vp = receiver->mat->GetMatrix("_ViewProjectionMat");
    ExpectNear(vp.MultiplyPoint({0, 1, 0}), {0, -1, 0}, "top row, near");
    ExpectNear(vp.MultiplyPoint({1, 0, 2}), {1, 0, 1}, "right edge, far");
    EXPECT_FLOAT_EQ(vp(2, 2), 0.5f);
    EXPECT_FLOAT_EQ(vp(2, 3), 0);
    EXPECT_EQ(receiver->mat->GetTexture("_DepthMap"), light->targetTexture);
    EXPECT_EQ(receiver->mat->GetFloat("_NearClip"), 0);
    EXPECT_EQ(receiver->mat->GetFloat("_FarClip"), 2);

    // While the renderer does not draw nothing is handed on.
    light->farClipPlane = 5;
    renderer->enabled = false;
    engine::Engine::Step(0.02);
    EXPECT_EQ(receiver->mat->GetFloat("_FarClip"), 2);
    renderer->enabled = true;
    engine::Engine::Step(0.02);
    EXPECT_EQ(receiver->mat->GetFloat("_FarClip"), 5);
}

TEST_F(ShadowsTest, WithoutALightCameraTheReceiverSetsNothing) {
    CameraAt("not a light", {});
    auto ground = GameObject::Create("ground");
    ground->AddComponent<engine::MeshRenderer>();
    auto receiver = ground->AddComponent<ShadowMap>();
    engine::Engine::StepFrames(3, 0.02);
    ASSERT_TRUE(receiver->mat);
    EXPECT_FALSE(receiver->mat->HasProperty("_ViewProjectionMat"));
    EXPECT_FALSE(receiver->mat->HasProperty("_DepthMap"));
    EXPECT_FALSE(receiver->mat->HasProperty("_NearClip"));
}

TEST_F(ShadowsTest, TheProjectorFitsAroundItsCastersFromTheOrigin) {
    // Casters [1..3, -1..1, 4..6] and [-4..-2, 0..2, 4..6] with the origin: min (-4, -1, 0),
    // max (3, 2, 6); widened by 0.5 the half-extents are (4, 2, 3.5) about (-0.5, 0.5, 3).
    // The light backs up by 3.5 to (-0.5, 0.5, -0.5): aspect 2, half-height 2, far 7; the
    // background at local z 50 pushes far to 60, and the projector reaches 1060.
    auto light = CameraAt("light", {});
    auto projectorObject = GameObject::Create("projector");
    auto projector = projectorObject->AddComponent<engine::Projector>();
    auto background = GameObject::Create("background");
    background->transform()->set_localPosition({0, 0, 50});
    auto fit = GameObject::Create("shadows")->AddComponent<ShadowProjector>();
    fit->lightCamera = light;
    fit->projector = projector;
    fit->boundsOffset = 0.5f;
    fit->SetShadowCaster(CasterAt("a", {2, 0, 5}, {2, 2, 2}), true);
    fit->SetShadowCaster(CasterAt("b", {-3, 1, 5}, {2, 2, 2}), true);
    fit->SetBlackGround(background);

    engine::Engine::Step(0.02);
    EXPECT_FALSE(light->orthographic) << "fitting is off until IsFinished";
    fit->IsFinished = true;
    engine::Engine::Step(0.02);
    ExpectNear(light->transform()->position(), {-0.5f, 0.5f, -0.5f});
    EXPECT_TRUE(light->orthographic);
    EXPECT_NEAR(light->aspect(), 2, 1e-5);
    EXPECT_NEAR(light->orthographicSize, 2, 1e-5);
    EXPECT_NEAR(light->farClipPlane, 60, 1e-4);
    EXPECT_NEAR(projector->aspectRatio, 2, 1e-5);
    EXPECT_NEAR(projector->orthographicSize, 2, 1e-5);
    EXPECT_EQ(projector->nearClipPlane, 0);
    EXPECT_NEAR(projector->farClipPlane, 1060, 1e-3);
}

TEST_F(ShadowsTest, TheCasterBoxAlwaysHoldsTheOriginAndSkipsDestroyedCasters) {
    auto fit = GameObject::Create("shadows")->AddComponent<ShadowProjector>();
    const struct {
        Vector3 position;
        Vector3 size;
    } far[] = {{{100, 0, 0}, {1, 1, 1}}, {{-20, -30, 40}, {2, 2, 2}}, {{0, 0, -9}, {4, 4, 4}}};
    for (const auto& caster : far) {
        fit->shadowCasterList = {CasterAt("far", caster.position, caster.size)};
        const Bounds box = fit->CasterBounds();
        EXPECT_TRUE(box.Contains({0, 0, 0})) << caster.position.x;
        EXPECT_TRUE(box.Contains(caster.position)) << caster.position.x;
    }
    auto gone = CasterAt("gone", {50, 0, 0}, {1, 1, 1});
    fit->shadowCasterList = {CasterAt("kept", {2, 0, 0}, {2, 2, 2}), gone};
    engine::Object::DestroyImmediate(gone->gameObject()->SharedFromThis());
    ExpectNear(fit->CasterBounds().max(), {3, 1, 1}, "the destroyed caster counts no more");
    fit->SetShadowCaster(fit->shadowCasterList[0], false);
    ExpectNear(fit->CasterBounds().size(), {0, 0, 0}, "removed: only the origin is left");
}

TEST_F(ShadowsTest, TheBackgroundsRendererIsAddedOnce) {
    auto background = GameObject::Create("background");
    auto child = GameObject::Create("ground");
    child->transform()->SetParent(background->transform());
    auto groundRenderer = child->AddComponent<engine::MeshRenderer>();
    auto fit = GameObject::Create("shadows")->AddComponent<ShadowProjector>();
    fit->lightCamera = CameraAt("light", {});
    fit->SetBlackGround(background);
    fit->isAddFish = true;
    fit->IsFinished = true;
    engine::Engine::StepFrames(3, 0.02);
    EXPECT_FALSE(fit->isAddFish);
    ASSERT_EQ(fit->shadowCasterList.size(), 1u);
    EXPECT_EQ(fit->shadowCasterList[0], groundRenderer);
}

}  // namespace
