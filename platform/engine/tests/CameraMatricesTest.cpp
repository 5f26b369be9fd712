// Cameras' matrices, tagged look-up and aspect; renderers' world boxes; the render component
// types, against values worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <optional>

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Projector.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"

namespace engine {
namespace {

// The resets on both sides keep one test's objects away from the next; the tag test, for one,
// starts by expecting that no tagged camera exists.
class CameraMatricesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // A camera with neither a target nor a set aspect takes its aspect from this size. The
        // value 2 in the aspect test and the ±10 width in the projection test both rest on it.
        Screen::SetResolution(200, 100);
    }
    void TearDown() override { Engine::Reset(); }
};

// Compares each component within 1e-4, since quarter and eighth turns leave small float residues
// where the hand-worked value is exact. The checks don't stop the test, so a failing table row
// still lets the later rows run.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

TEST_F(CameraMatricesTest, RendererWorldBoxesFollowTheTransform) {
    // A local box at (0, 1, 0) sized (2, 4, 6).
    struct Row {
        // Serves both as the object's name and as the label on a failed check, so a failure tells
        // which row it came from.
        const char* what;
        Vector3 position, euler, scale;
        Vector3 center, size;
    } rows[] = {
        {"unmoved", {}, {}, {1, 1, 1}, {0, 1, 0}, {2, 4, 6}},
        {"moved", {1, 2, 3}, {}, {1, 1, 1}, {1, 3, 3}, {2, 4, 6}},
        // A quarter turn about y swaps the x and z extents; the centre stays on the y axis.
        {"turned about y", {}, {0, 90, 0}, {1, 1, 1}, {0, 1, 0}, {6, 4, 2}},
        // A quarter turn about z lays y along -x: the centre (0, 1, 0) goes to (-1, 0, 0).
        {"turned about z", {}, {0, 0, 90}, {1, 1, 1}, {-1, 0, 0}, {4, 2, 6}},
        {"scaled", {}, {}, {2, 1, 0.5f}, {0, 1, 0}, {4, 4, 3}},
        // Turned 45° about z the 2 x 4 face spans (2 + 4) / sqrt(2) on both axes.
        {"half turned", {}, {0, 0, 45}, {1, 1, 1}, {-0.70710677f, 0.70710677f, 0}, {4.2426405f, 4.2426405f, 6}},
    };
    // The world box is the axis-aligned box round the transformed local one, so a turn can change
    // its size as well as its centre. In the 45° row the centre (0, 1, 0) goes to (-sin 45°, cos
    // 45°, 0), about (-0.707, 0.707, 0).
    for (const auto& row : rows) {
        auto go = GameObject::Create(row.what);
        go->transform()->set_position(row.position);
        go->transform()->set_eulerAngles(row.euler);
        go->transform()->set_localScale(row.scale);
        auto renderer = go->AddComponent<MeshRenderer>();
        // Bounds takes a centre and a full size, not half extents. The box is set in local space
        // after the transform, and bounds() has to combine the two: in the scaled row (2, 4, 6)
        // times (2, 1, 0.5) gives (4, 4, 3).
        renderer->localBounds = Bounds({0, 1, 0}, {2, 4, 6});
        const Bounds world = renderer->bounds();
        ExpectNear(world.center, row.center, row.what);
        ExpectNear(world.size(), row.size, row.what);
    }
}

TEST_F(CameraMatricesTest, AChildsBoxCarriesItsParentsMoveToo) {
    auto parent = GameObject::Create("parent");
    parent->transform()->set_position({10, 0, 0});
    parent->transform()->set_localScale({2, 2, 2});
    auto child = GameObject::Create("child");
    // The expected size needs the child's own scale to stay 1 under the parent's 2, so attaching
    // it must not compensate for the parent.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->set_localPosition({1, 0, 0});
    auto renderer = child->AddComponent<MeshRenderer>();
    renderer->localBounds = Bounds({}, {1, 1, 1});
    const Bounds world = renderer->bounds();
    // The parent's scale acts on the child's offset before the parent's move is added: 10 + 2 * 1
    // = 12. The unit box doubles in the same way.
    ExpectNear(world.center, {12, 0, 0}, "child centre");
    ExpectNear(world.size(), {2, 2, 2}, "child size");
}

TEST_F(CameraMatricesTest, ASpriteRendererBoxIsItsSpriteAtAHundredTexelsAUnit) {
    auto texture = std::make_shared<Texture2D>(4, 4);
    auto go = GameObject::Create("sprite");
    auto renderer = go->AddComponent<SpriteRenderer>();
    // The size comes from the sprite's rectangle, not from its 4 x 4 texture: 200 / 100 = 2 by 100
    // / 100 = 1 unit, with no depth. The centre lies at (0.5 - pivot) times that size, here (1,
    // 0.5).
    renderer->sprite = std::make_shared<Sprite>(texture, Rect{0, 0, 200, 100}, Vector2{0, 0});
    Bounds box = renderer->bounds();
    ExpectNear(box.center, {1, 0.5f, 0}, "pivot at the lower left");
    ExpectNear(box.size(), {2, 1, 0}, "2 x 1 units");
    // With the pivot at (0.5, 1) the same sum gives x = 0 * 2 = 0 and y = -0.5 * 1 = -0.5, so the
    // sprite hangs below its object.
    renderer->sprite = std::make_shared<Sprite>(texture, Rect{0, 0, 200, 100}, Vector2{0.5f, 1});
    box = renderer->bounds();
    ExpectNear(box.center, {0, -0.5f, 0}, "pivot at the top middle");
    renderer->sprite = texture;  // not a sprite: the configured box
    // The field also takes a plain texture, which has no rectangle or pivot to measure, so
    // bounds() falls back to this box. The object is unmoved, so the world centre equals the local
    // one.
    renderer->localBounds = Bounds({3, 0, 0}, {1, 1, 1});
    ExpectNear(renderer->bounds().center, {3, 0, 0}, "configured box");
}

TEST_F(CameraMatricesTest, TheViewMatrixLooksDownMinusZWithoutTheObjectsScale) {
    auto go = GameObject::Create("cam");
    go->transform()->set_position({0, 0, -10});
    // A scale that leaked into the view matrix would divide camera-space distances by 3, and the
    // origin would land at -10/3 instead of -10.
    go->transform()->set_localScale({3, 3, 3});
    auto cam = go->AddComponent<Camera>();
    const Matrix4x4 view = cam->worldToCameraMatrix();
    ExpectNear(view.MultiplyPoint3x4({0, 0, 0}), {0, 0, -10}, "ten in front");
    ExpectNear(view.MultiplyPoint3x4({1, 2, -10}), {1, 2, 0}, "beside the camera");
    // Turned to look along +x, a point ahead on x is in front (-z) and +z of the world is to the left.
    go->transform()->set_eulerAngles({0, 90, 0});
    // The matrix is asked for again because the first one is a value taken before the turn. The
    // camera's right now points along world -z, so the point one unit towards +z gets x = -1.
    const Matrix4x4 turned = cam->worldToCameraMatrix();
    ExpectNear(turned.MultiplyPoint3x4({5, 0, -10}), {0, 0, -5}, "ahead after the turn");
    ExpectNear(turned.MultiplyPoint3x4({0, 0, -9}), {-1, 0, 0}, "left after the turn");
}

TEST_F(CameraMatricesTest, ProjectionsAndTheirDeviceFormsWorkedByHand) {
    auto cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->nearClipPlane = 0;
    cam->farClipPlane = 10;
    // Aspect 2 from the 200 x 100 screen: x spans ±10, y ±5; camera-space z -0..-10.
    const Matrix4x4 ortho = cam->projectionMatrix();
    // MultiplyPoint is used for projections, as it divides by w, which the perspective case below
    // needs. Here x is 10 / 10, y is 5 / 5, and z = 0 on the near plane maps to -1.
    ExpectNear(ortho.MultiplyPoint({10, 5, 0}), {1, 1, -1}, "ortho near top right");
    ExpectNear(ortho.MultiplyPoint({-10, -5, -10}), {-1, -1, 1}, "ortho far bottom left");
    // The device form remaps depth from -1..1 to 0..1, that is (z + 1) / 2, and leaves x and y
    // alone when the target is the screen.
    const Matrix4x4 screen = Camera::DeviceProjectionMatrix(ortho, false);
    ExpectNear(screen.MultiplyPoint({10, 5, 0}), {1, 1, 0}, "device depth 0 at the near plane");
    ExpectNear(screen.MultiplyPoint({0, 0, -10}), {0, 0, 1}, "device depth 1 at the far plane");
    const Matrix4x4 texture = Camera::DeviceProjectionMatrix(ortho, true);
    // Camera-space z = -5 is half way between the planes: clip depth 0, device depth 0.5. The flag
    // turns y over and leaves depth as it is for the screen.
    ExpectNear(texture.MultiplyPoint({10, 5, -5}), {1, -1, 0.5f}, "into a texture y turns over");

    // 90° perspective, aspect 1 (set), near 1, far 3: tan 45° = 1, so (0, 1, -1) is the near
    // top edge and (3, 0, -3) the far right edge.
    cam->orthographic = false;
    cam->fieldOfView = 90;
    // Without this the aspect would still be the screen's 2, the far plane would reach x = 6, and
    // (3, 0, -3) would land at 0.5 rather than on the edge.
    cam->set_aspect(1);
    cam->nearClipPlane = 1;
    cam->farClipPlane = 3;
    const Matrix4x4 device = Camera::DeviceProjectionMatrix(cam->projectionMatrix(), true);
    ExpectNear(device.MultiplyPoint({0, 1, -1}), {0, -1, 0}, "near top edge");
    // Here w is 3, so x = 3 / 3 = 1. Clip z is 2 * 3 - 3 = 3, which over w gives 1 and stays 1 in
    // device depth.
    ExpectNear(device.MultiplyPoint({3, 0, -3}), {1, 0, 1}, "far right edge");
}

TEST_F(CameraMatricesTest, AspectFollowsTheTargetUnlessSet) {
    auto cam = GameObject::Create("cam")->AddComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->aspect(), 2) << "the screen's 200 x 100";
    cam->targetTexture = std::make_shared<RenderTexture>(64, 128, 0);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f) << "the target's 64 x 128";
    EXPECT_FLOAT_EQ(cam->pixelRect().width, 64);
    // A set aspect wins over the target's. Resetting it returns to the target's 0.5, not to the
    // screen's 2, because the target is still assigned.
    cam->set_aspect(3);
    EXPECT_FLOAT_EQ(cam->aspect(), 3);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    // Negative sizes and depth bits become 0 instead of being kept or refused.
    const RenderTexture odd(-4, 10, -1);
    EXPECT_EQ(odd.width(), 0);
    EXPECT_EQ(odd.depthBits(), 0);
}

TEST_F(CameraMatricesTest, FirstWithTagSkipsInactiveObjectsAndDisabledCameras) {
    EXPECT_EQ(Camera::FirstWithTag("MainCamera"), nullptr) << "none yet";
    // The next three cameras each miss just one condition: this one's object is inactive, the
    // second is disabled and the third has no matching tag. The null check after them therefore
    // covers each condition by itself.
    auto hidden = GameObject::Create("hidden");
    hidden->set_tag("MainCamera");
    hidden->AddComponent<Camera>();
    hidden->SetActive(false);
    auto off = GameObject::Create("off");
    off->set_tag("MainCamera");
    off->AddComponent<Camera>()->enabled = false;
    auto other = GameObject::Create("other");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::FirstWithTag("MainCamera"), nullptr);
    auto holder = GameObject::Create("holder");
    auto nested = GameObject::Create("nested");
    // The holder is created before the later root, so a walk in scene order enters its children
    // first and meets this camera. A search of roots alone would return the later one.
    nested->transform()->SetParent(holder->transform());
    nested->set_tag("MainCamera");
    auto found = nested->AddComponent<Camera>();
    auto later = GameObject::Create("later");
    later->set_tag("MainCamera");
    later->AddComponent<Camera>();
    EXPECT_EQ(Camera::FirstWithTag("MainCamera"), found) << "scene order, children included";
}

TEST_F(CameraMatricesTest, RendererAndProjectorFieldsFromContent) {
    const auto* mesh = ComponentRegistry::Find("MeshRenderer");
    ASSERT_NE(mesh, nullptr);
    // The content name "bounds" writes the renderer's localBounds; the world box is derived and
    // can't be configured this way.
    const auto* bounds = mesh->FindField("bounds");
    ASSERT_NE(bounds, nullptr);
    MeshRenderer renderer;
    const auto numbers = [](std::initializer_list<double> xs) {
        ValueArray a;
        for (double x : xs) a.push_back(Value(x));
        return Value(std::move(a));
    };
    // An empty optional leaves the key out altogether, which is how the rows tell a missing
    // centre, which is allowed, from a missing size, which is not.
    const auto box = [](std::optional<Value> center, std::optional<Value> size) {
        ValueObject o;
        if (center) o["center"] = *center;
        if (size) o["size"] = *size;
        return Value(std::move(o));
    };
    struct Row {
        const char* what;
        Value value;
        bool accepted;
    } rows[] = {
        {"centre and size", box(numbers({1, 2, 3}), numbers({2, 2, 2})), true},
        {"size alone", box(std::nullopt, numbers({4, 0, 1})), true},
        {"short centre", box(numbers({1, 2}), numbers({2, 2, 2})), false},
        {"no size", box(numbers({1, 2, 3}), std::nullopt), false},
        {"negative size", box(std::nullopt, numbers({-1, 2, 2})), false},
        {"an array", numbers({1, 2, 3}), false},
    };
    // The rows share one renderer, so their order matters. The last accepted row has size (4, 0,
    // 1), half of which is (2, 0, 0.5); the check below also proves that the refused rows after it
    // wrote nothing.
    for (const auto& row : rows) EXPECT_EQ(bounds->Set(renderer, row.value), row.accepted) << row.what;
    ExpectNear(renderer.localBounds.extents, {2, 0, 0.5f}, "the last accepted box");

    const auto* projector = ComponentRegistry::Find("Projector");
    ASSERT_NE(projector, nullptr);
    Projector p;
    EXPECT_TRUE(projector->FindField("farClipPlane")->Set(p, Value(250)));
    // An integer is accepted for a float field, but 1 doesn't count as true for a boolean one.
    EXPECT_FALSE(projector->FindField("orthographic")->Set(p, Value(1)));
    EXPECT_FLOAT_EQ(p.farClipPlane, 250);
}

TEST_F(CameraMatricesTest, PrefabsSetTheClearModeByName) {
    const char* json = R"({"name": "eye", "components": [{"type": "Camera",
        "fields": {"clearMode": "SolidColor", "backgroundColor": [1, 0, 0]}}]})";
    std::string error;
    auto prefab = Prefab::Parse("eye.prefab", json, &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto camera = prefab->Instantiate()->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->clearMode, CameraClearMode::SolidColor);
    EXPECT_EQ(camera->backgroundColor, Color::red());

    const auto* field = ComponentRegistry::Find("Camera")->FindField("clearMode");
    std::string why;
    // The field takes the mode's number as well as its name; 2 stands for DepthOnly.
    EXPECT_TRUE(field->Set(*camera, Value(2), &why)) << why;
    EXPECT_EQ(camera->clearMode, CameraClearMode::DepthOnly);
    EXPECT_FALSE(field->Set(*camera, Value("Skybox"), &why));
    // The refusal has to list the accepted names with their numbers, so that whoever wrote the
    // content can correct it from the message alone.
    EXPECT_NE(why.find("SolidColor (1)"), std::string::npos) << why;
    EXPECT_EQ(camera->clearMode, CameraClearMode::DepthOnly) << "a refused value changes nothing";
}

TEST_F(CameraMatricesTest, CopiesKeepTheLocalBoxOfAMovedRenderer) {
    auto original = GameObject::Create("body");
    original->transform()->set_position({5, 0, 0});
    auto renderer = original->AddComponent<MeshRenderer>();
    renderer->localBounds = Bounds({0, 1, 0}, {2, 2, 2});
    auto copy = GameObject::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    // Had the copy stored the world centre (5, 1, 0) as its local box, its own move by 5 would be
    // added again and the box would end up at x = 10.
    ExpectNear(copy->GetComponent<MeshRenderer>()->localBounds.center, {0, 1, 0}, "the local box, not the world box");
    ExpectNear(copy->GetComponent<MeshRenderer>()->bounds().center, {5, 1, 0}, "placed by the copy's transform");
}

}  // namespace
}  // namespace engine
