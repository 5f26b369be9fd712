// Texture and material effects on the virtual clock: scrolling and moving textures, a wind
// gust, and a face's atlas cells (the mouth's reading order, the eyes' blinks).
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/tests/CoreTestFixture.h"
#include "effects/CameraTween.h"
#include "effects/EffectsComponentTypes.h"
#include "effects/FaceControl.h"
#include "effects/UVMove.h"
#include "effects/UVScroll.h"
#include "effects/Wind.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Renderer.h"

namespace {

using engine::Vector2;

// Keeps no state of its own: a test builds objects with Quad and reads back through MaterialOf
// what the effect wrote, so the checks see the renderer's material and not the component's own
// fields.
class MaterialEffectsTest : public marlin::testing::CoreTest {
protected:
    std::shared_ptr<engine::GameObject> Quad(const char* name) {
        auto go = engine::GameObject::Create(name);
        go->AddComponent<engine::MeshRenderer>();
        return go;
    }
    // The object must carry a MeshRenderer, as Quad's objects do, because the component lookup is
    // dereferenced unchecked.
    static std::shared_ptr<engine::Material> MaterialOf(const std::shared_ptr<engine::GameObject>& go) {
        return go->GetComponent<engine::MeshRenderer>()->material();
    }
};

TEST_F(MaterialEffectsTest, UVScrollAtThreeSeconds) {
    auto quad = Quad("water");
    // Speed and texture property stay at the component's defaults, so changing either default
    // breaks the numbers below.
    auto scroll = quad->AddComponent<UVScroll>();
    engine::Engine::StepFrames(12, 0.25);  // 3 s
    EXPECT_NEAR(scroll->offsetX, 0.2f, 1e-5) << "0.4 × 3 = 1.2, remainder 0.2";
    const Vector2 offset = MaterialOf(quad)->GetTextureOffset("_LightTex");
    EXPECT_NEAR(offset.x, 0.2f, 1e-5);
    EXPECT_EQ(offset.y, 0);
}

TEST_F(MaterialEffectsTest, UVMoveFollowsTheClock) {
    // No renderer is needed here: the component writes to whatever material Mat holds.
    auto move = engine::GameObject::Create("river")->AddComponent<UVMove>();
    move->Mat = std::make_shared<engine::Material>("Unlit/Texture");
    move->XSpeed = 0.5f;
    move->YSpeed = -1;
    engine::Engine::StepFrames(8, 0.25);  // 2 s
    const Vector2 offset = move->Mat->GetTextureOffset("_MainTex");
    // Unlike UVScroll the offset is not wrapped: 0.5 × 2 s gives a full 1, where a remainder would
    // give 0, and y runs on to -1 × 2 = -2.
    EXPECT_FLOAT_EQ(offset.x, 1);
    EXPECT_FLOAT_EQ(offset.y, -2);
}

TEST_F(MaterialEffectsTest, WindGustsThenCalmsAndWaitsForTheNextEnable) {
    auto leaves = std::make_shared<engine::Material>("Foliage");
    auto object = engine::GameObject::Create("tree");
    // Inactive while it is being set up, so that the materials and the duration are in place when
    // activation starts the gust.
    object->SetActive(false);
    auto wind = object->AddComponent<Wind>();
    wind->materials = {leaves};
    wind->duration = 1;
    object->SetActive(true);
    // The gust speed is there as soon as the object is activated, before any frame has run.
    EXPECT_EQ(leaves->GetFloat("_Speed"), 10);
    engine::Engine::StepFrames(3, 0.25);
    EXPECT_EQ(leaves->GetFloat("_Speed"), 10);
    // 0.75 s were still inside the 1 s gust; two more frames reach 1.25 s, clearly past its end,
    // so the check does not hang on what happens at exactly 1 s.
    engine::Engine::StepFrames(2, 0.25);
    EXPECT_EQ(leaves->GetFloat("_Speed"), 3);
    // The component turns itself off when the gust ends, which is what lets the next enable start
    // another.
    EXPECT_FALSE(wind->enabled());
    wind->set_enabled(true);
    EXPECT_EQ(leaves->GetFloat("_Speed"), 10) << "the next gust";
    wind->Reset();
    EXPECT_FALSE(wind->enabled());
}

TEST_F(MaterialEffectsTest, MouthAtlasPlaysInReadingOrderAndStartsAgain) {
    auto face = engine::GameObject::Create("face")->AddComponent<FaceControl>();
    face->mouth = Quad("mouth");
    face->mouthRowCol = {4, 2};
    face->mouthEmotionFps = 2;
    // The first frame applies the atlas set-up: 4 columns and 2 rows give a cell scale of 1/4 by
    // 1/2.
    engine::Engine::Step(0.02);
    const auto material = MaterialOf(face->mouth);
    EXPECT_EQ(material->GetTextureScale("_MainTex"), Vector2(0.25f, 0.5f));
    face->mouthSwitch = true;
    std::vector<Vector2> shown;
    for (int step = 0; step < 9; ++step) {
        // 25 × 0.02 s = 0.5 s, one frame at 2 per second. The ninth sample comes after all 8 cells
        // and shows the wrap to the first.
        engine::Engine::StepFrames(25, 0.02);  // one mouth frame every 0.5 s
        shown.push_back(material->GetTextureOffset("_MainTex"));
    }
    // (0,0) (1,0) (2,0) (3,0) on the top row, then (0,1) ... (3,1), then (0,0) again.
    const std::vector<Vector2> expected = {{0, 0.5f},    {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {0, 0},
                                           {0.25f, 0},   {0.5f, 0},     {0.75f, 0},   {0, 0.5f}};
    // Stops the test on a length mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_NEAR(shown[i].x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(shown[i].y, expected[i].y, 1e-5) << i;
    }
    EXPECT_TRUE(face->mouthRunning()) << "endless by default";
}

TEST_F(MaterialEffectsTest, EyesBlinkTheirRepeatCountThenRestOpen) {
    auto face = engine::GameObject::Create("face")->AddComponent<FaceControl>();
    face->leftEye = Quad("left");
    face->rightEye = Quad("right");
    face->eyeRowCol = {2, 2};
    // Cells are {column, row}. In this 2 by 2 atlas {0, 0} lies at offset (0, 0.5) and the blink
    // cell {1, 1} at (0.5, 0).
    face->eyeLeftEmotionNormal = {0, 0};
    face->eyeLeftEmotionChange = {1, 1};
    face->eyeRightEmotionNormal = {1, 0};
    face->eyeRightEmotionChange = {0, 1};
    engine::Engine::Step(0.02);
    const auto left = MaterialOf(face->leftEye);
    const auto right = MaterialOf(face->rightEye);
    EXPECT_EQ(left->GetTextureOffset("_MainTex"), Vector2(0, 0.5f)) << "open at start";
    EXPECT_EQ(right->GetTextureOffset("_MainTex"), Vector2(0.5f, 0.5f));
    face->eyeEmotionSwitch = true;
    const std::pair<Vector2, bool> steps[] = {
        {{0.5f, 0}, true},   // 1 s: the blink cell
        {{0, 0.5f}, true},   // 2 s: open again, one blink done
        {{0, 0.5f}, false},  // 3 s: the one repeat is done: stop, open
    };
    for (const auto& [leftOffset, running] : steps) {
        // 50 × 0.02 s = 1 s, one eye step at the default rate. The eyes still count as running at
        // 2 s, although the blink is over, and stop only on the step after it.
        engine::Engine::StepFrames(50, 0.02);
        EXPECT_EQ(left->GetTextureOffset("_MainTex"), leftOffset);
        EXPECT_EQ(face->eyeRunning(), running);
    }
}

TEST_F(MaterialEffectsTest, APrefabConfiguresTheFaceItsPartsAndAtlasCells) {
    // The type names in the JSON are looked up among registered components, so this comes before
    // the prefab is used.
    Corvane::RegisterEffectsComponentTypes();
    const char* json = R"({"name": "face", "components": [
        {"type": "FaceControl", "fields": {"leftEye": "left", "rightEye": "right", "mouth": "mouth",
            "eyeRowCol": [2, 2], "mouthRowCol": [4, 2], "eyeLeftEmotionNormal": [1, 0],
            "eyeRightEmotionNormal": [0, 1], "eyeEmotionRepeat": 3, "mouthEamotionRepeat": 2}}],
        "children": [
            {"name": "left", "components": [{"type": "MeshRenderer"}]},
            {"name": "right", "components": [{"type": "MeshRenderer"}]},
            {"name": "mouth", "components": [{"type": "MeshRenderer"}]}]})";
    std::string error;
    auto prefab = engine::Prefab::Parse("face.prefab", json, &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto go = prefab->Instantiate();
    ASSERT_NE(go, nullptr) << AllLogs();
    auto face = go->GetComponent<FaceControl>();
    // The field held only the string "left" in the JSON; instantiating turned it into a reference
    // to the child of that name.
    ASSERT_NE(face->leftEye, nullptr);
    EXPECT_EQ(face->leftEye->name(), "left");
    EXPECT_EQ(face->eyeEmotionRepeat, 3);
    EXPECT_EQ(face->mouthEamotionRepeat, 2);
    engine::Engine::Step(0.02);
    // The configured open cells show at start on the configured atlases.
    EXPECT_EQ(MaterialOf(face->leftEye)->GetTextureScale("_MainTex"), Vector2(0.5f, 0.5f));
    // Cell [1, 0] of 2 by 2: x = 1/2, y = 1 - 1/2. The right eye's [0, 1] is in the bottom row,
    // hence (0, 0).
    EXPECT_EQ(MaterialOf(face->leftEye)->GetTextureOffset("_MainTex"), Vector2(0.5f, 0.5f));
    EXPECT_EQ(MaterialOf(face->rightEye)->GetTextureOffset("_MainTex"), Vector2(0, 0));
    EXPECT_EQ(MaterialOf(face->mouth)->GetTextureScale("_MainTex"), Vector2(0.25f, 0.5f));
}

// Offsets count up from the bottom of the texture while rows count down from the top: x = column /
// columns, y = 1 - (row + 1) / rows. For {3, 0} in 4 by 2 that is (0.75, 0.5).
TEST(FaceControlCells, RowZeroIsTheTopRow) {
    const std::pair<std::pair<int, int>, Vector2> cases[] = {
        {{0, 0}, {0, 0.5f}}, {{3, 0}, {0.75f, 0.5f}}, {{1, 1}, {0.25f, 0}}};
    for (const auto& [cell, offset] : cases)
        EXPECT_EQ(FaceControl::CellOffset({4, 2}, cell.first, cell.second), offset) << cell.first << "," << cell.second;
}

}  // namespace

namespace {

class CameraTweenTest : public marlin::testing::CoreTest {};

TEST_F(CameraTweenTest, DriftsOutAndBackThroughItsThreeOffsetsAndRepeats) {
    auto camera = engine::GameObject::Create("camera");
    // A start away from the origin shows that the targets are offsets from it: {1, 0, 0} leads to
    // x = 11, not 1.
    camera->transform()->set_position({10, 0, 0});
    auto drift = camera->AddComponent<CameraTween>();
    // Each offset uses its own axis, so a move to the wrong target shows up in the position.
    drift->randomTargetPos1 = {1, 0, 0};
    drift->randomTargetPos2 = {0, 2, 0};
    drift->randomTargetPos3 = {0, 0, 3};
    drift->duration = 1;
    // Times after the start: the first second waits; the moves (1 s each) begin on the next
    // frame, 1.125 s in at these 0.125 s frames; then the six moves again.
    const std::pair<double, engine::Vector3> checks[] = {
        {1.0, {10, 0, 0}},     {2.125, {11, 0, 0}}, {2.625, {10.5f, 0, 0}}, {3.125, {10, 0, 0}},
        {4.125, {10, 2, 0}},   {6.125, {10, 0, 3}}, {7.125, {10, 0, 0}},    {8.125, {11, 0, 0}},
    };
    // Carries over from one check to the next, so the checks must stay in ascending order of time.
    double now = 0;
    for (const auto& [at, expected] : checks) {
        // The margin keeps rounding from adding an extra frame. All the times are multiples of
        // 0.125, so each check falls exactly on a frame.
        while (now < at - 1e-9) {
            engine::Engine::Step(0.125);
            now += 0.125;
        }
        const engine::Vector3 p = camera->transform()->position();
        EXPECT_NEAR(p.x, expected.x, 1e-3) << "at " << at;
        EXPECT_NEAR(p.y, expected.y, 1e-3) << "at " << at;
        EXPECT_NEAR(p.z, expected.z, 1e-3) << "at " << at;
    }
}

}  // namespace
