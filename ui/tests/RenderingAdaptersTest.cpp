// The rendering adapters: screen fit, canvas depth, effect ranks, sort layers, particle
// clipping and scaling, the spring's decay and the smoothed slider.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "ui/CanvasScalerAdapter.h"
#include "ui/MaskParticle.h"
#include "ui/ParticleScaler.h"
#include "hotupdate/SliderCtrl.h"
#include "ui/SortLayer.h"
#include "ui/UIDepthAdapter.h"
#include "ui/UIEffect.h"
#include "ui/UITweenSpring.h"

namespace {

using engine::GameObject;

// Each test runs on an engine reset before and after it, so objects built by one test are not
// there for the next. Child parents an object before the caller adds components to it, so a
// component that looks up its ancestors when it is added already finds them.
class RenderingAdaptersTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    static std::shared_ptr<GameObject> Child(const std::shared_ptr<GameObject>& parent, const char* name) {
        auto go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

TEST_F(RenderingAdaptersTest, NarrowScreensMatchWidthAndOthersHeight) {
    // The last two rows pin the switch near 9:16. 1080 / 1920 is 0.5625 and still matches height
    // (1), while 1000 / 1778 is about 0.5624 and already matches width (0).
    const struct {
        int w, h;
        float match;
    } rows[] = {{1080, 2400, 0}, {1920, 1080, 1}, {1080, 1920, 1}, {1000, 1778, 0}};
    for (const auto& r : rows) EXPECT_EQ(CanvasScalerAdapter::MatchFor(r.w, r.h), r.match) << r.w << "x" << r.h;
    engine::Screen::SetResolution(1080, 2400);
    auto go = GameObject::Create("canvas");
    auto scaler = go->AddComponent<engine::CanvasScaler>();
    // Starts at a value that is neither of the two results, so the 0 read after the step must have
    // been written by the adapter.
    scaler->matchWidthOrHeight = 0.5f;
    go->AddComponent<CanvasScalerAdapter>();
    engine::Engine::Step(0.02);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0);
}

TEST_F(RenderingAdaptersTest, DepthAdapterFollowsTheParentCanvasPlusOffset) {
    auto root = GameObject::Create("root");
    auto rootCanvas = root->AddComponent<engine::Canvas>();
    rootCanvas->set_sortingOrder(10);
    auto panel = Child(root, "panel");
    auto adapter = panel->AddComponent<GameLogic::UIDepthAdapter>();
    adapter->offset = 3;
    // Both components exist before the first step, so they come with adding the adapter; the
    // sorting values below are read only after a step.
    EXPECT_TRUE(panel->GetComponent<engine::Canvas>());
    EXPECT_TRUE(panel->GetComponent<engine::GraphicRaycaster>());
    engine::Engine::Step(0.02);
    auto own = panel->GetComponent<engine::Canvas>();
    EXPECT_TRUE(own->overrideSorting());
    EXPECT_EQ(own->sortingOrder(), 13);
    // Only the parent's order changes here. The next step must turn 10 + 3 = 13 into 20 + 3 = 23,
    // which fails if the parent's order is read just once.
    rootCanvas->set_sortingOrder(20);
    engine::Engine::Step(0.02);
    EXPECT_EQ(own->sortingOrder(), 23);
}

TEST_F(RenderingAdaptersTest, EffectRanksSharedAndDistinctOrders) {
    auto root = GameObject::Create("root");
    root->AddComponent<engine::Canvas>()->set_sortingOrder(100);
    auto fx = Child(root, "fx");
    std::shared_ptr<engine::Renderer> r[3];
    // The values serve only for ranking: 5 is the lowest distinct order and gets rank 1, shared by
    // both renderers that have it, and 9 gets rank 2. On a canvas of order 100 that gives 101, 101
    // and 102, not 105 and 109.
    const int orders[] = {9, 5, 5};
    for (int i = 0; i < 3; ++i) {
        r[i] = Child(fx, ("p" + std::to_string(i)).c_str())->AddComponent<engine::Renderer>();
        r[i]->sortingOrder = orders[i];
    }
    auto effect = fx->AddComponent<GameLogic::UIEffect>();
    engine::Engine::StepFrames(2, 0.02);  // stable from frame to frame
    EXPECT_EQ(r[1]->sortingOrder, 101);
    EXPECT_EQ(r[2]->sortingOrder, 101);
    EXPECT_EQ(r[0]->sortingOrder, 102);
    // The offset is added on top of canvas order and rank: 100 + 10 + 2 = 112.
    effect->SetOffset(10);
    engine::Engine::Step(0.02);
    EXPECT_EQ(r[0]->sortingOrder, 112);
}

TEST_F(RenderingAdaptersTest, SortLayerAddsACanvasInUiModeAndSetsRenderersOtherwise) {
    auto go = GameObject::Create("layered");
    auto child = Child(go, "child");
    auto renderer = child->AddComponent<engine::Renderer>();
    auto layer = go->AddComponent<SortLayer>();
    // Set after the component is added, so the order has to be picked up by the step and not at
    // creation.
    layer->LayerOrder = 7;
    engine::Engine::Step(0.02);
    auto canvas = go->GetComponent<engine::Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), 7);
    EXPECT_TRUE(layer->isAddCanvas);
    // All three fields change before the next step, so the layer goes from one mode to the other
    // in a single frame: the canvas it had added goes away, and the order 9 lands on the renderer
    // of the child object instead.
    layer->IsUI = false;
    layer->IsSetAllChild = true;
    layer->LayerOrder = 9;
    engine::Engine::Step(0.02);
    EXPECT_FALSE(go->GetComponent<engine::Canvas>());
    EXPECT_FALSE(go->GetComponent<engine::GraphicRaycaster>());
    EXPECT_EQ(renderer->sortingOrder, 9);
}

TEST_F(RenderingAdaptersTest, MaskParticleWritesTheRectanglesWorldBounds) {
    auto mask = GameObject::Create("mask");
    auto* rt = engine::RectTransform::Ensure(mask.get());
    // With the pivot in the middle, the 100 x 50 rectangle at (10, 20) spans 10 - 50 = -40 to 60
    // in x and 20 - 25 = -5 to 45 in y. Those bounds are expected right after SetMaskRectTr,
    // without a step.
    rt->set_sizeDelta({100, 50});
    mask->transform()->set_position({10, 20, 0});
    auto fx = GameObject::Create("fx");
    auto material = std::make_shared<engine::Material>("Particles/Additive");
    auto a = Child(fx, "a")->AddComponent<engine::Renderer>();
    a->sharedMaterial = material;
    // This renderer sits two levels below fx, so the count of two materials below also proves that
    // the search goes deeper than direct children.
    auto b = Child(Child(fx, "b"), "c")->AddComponent<engine::Renderer>();
    b->sharedMaterial = material;
    auto clip = fx->AddComponent<MaskParticle>();
    clip->SetMaskRectTr(mask->GetComponent<engine::RectTransform>());
    EXPECT_EQ(material->shaderName(), MaskParticle::kShader);
    EXPECT_FLOAT_EQ(material->GetFloat("_MinX"), -40);
    EXPECT_FLOAT_EQ(material->GetFloat("_MaxX"), 60);
    EXPECT_FLOAT_EQ(material->GetFloat("_MinY"), -5);
    EXPECT_FLOAT_EQ(material->GetFloat("_MaxY"), 45);
    EXPECT_EQ(clip->materials.size(), 2u);  // the shared material is listed twice
    mask->transform()->set_position({0, 0, 0});
    engine::Engine::Step(0.02);
    EXPECT_FLOAT_EQ(material->GetFloat("_MinX"), -40);  // not updating
    // With updating on, the next step reads the moved rectangle again: 0 - 50 = -50.
    clip->SetMaskUpdate(true);
    engine::Engine::Step(0.02);
    EXPECT_FLOAT_EQ(material->GetFloat("_MinX"), -50);
}

TEST_F(RenderingAdaptersTest, ParticleScalerThereAndBackRestoresTheEffects) {
    auto fx = GameObject::Create("fx");
    auto ps = Child(fx, "ps")->AddComponent<engine::ParticleSystem>();
    ps->startSizeMultiplier = 1.5f;
    ps->startSpeedMultiplier = 4;
    ps->gravityModifierMultiplier = 0.5f;
    auto pinned = Child(fx, "pinned")->AddComponent<engine::ParticleSystem>();
    // A system in this mode is left out of the multiplication: its start size stays 1 while the
    // object's own scale goes to 2.
    pinned->scalingMode = engine::ParticleScalingMode::Hierarchy;
    auto scaler = fx->AddComponent<GameLogic::ParticleScaler>();
    scaler->set_ScaleMultiplier(2);
    EXPECT_FLOAT_EQ(ps->startSizeMultiplier, 3);
    EXPECT_FLOAT_EQ(ps->startSpeedMultiplier, 8);
    EXPECT_FLOAT_EQ(ps->gravityModifierMultiplier, 1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(pinned->startSizeMultiplier, 1);
    EXPECT_FLOAT_EQ(fx->transform()->localScale().x, 2);
    // Going from 2 back to 1 has to halve the scaled values, 3 to 1.5, 8 to 4 and 1 to 0.5. After
    // a scale of 0 there is no such factor, as it would be 1 / 0.
    scaler->set_ScaleMultiplier(1);
    EXPECT_FLOAT_EQ(ps->startSizeMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(ps->startSpeedMultiplier, 4);
    EXPECT_FLOAT_EQ(ps->gravityModifierMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(fx->transform()->localScale().x, 1);
    scaler->SetParticleScaler(0);
    scaler->SetParticleScaler(1);  // from 0 nothing can be restored: refused, values stay
    EXPECT_FLOAT_EQ(scaler->ScaleMultiplier(), 0);
}

TEST_F(RenderingAdaptersTest, SpringDecaysAsOneMinusPSquaredAndRebounds) {
    auto go = GameObject::Create("spring");
    auto spring = go->AddComponent<UITweenSpring>();
    // With a duration of 1 the elapsed seconds are the progress p itself. The steps of 0.25, 0.5
    // and 0.25 add up to exactly 1, so the last check can demand an exact zero.
    spring->Duration = 1;
    // The momentum becomes 0.35 of the argument: (3.5, 7, 10.5).
    spring->LerpMomentum({10, 20, 30});
    EXPECT_FLOAT_EQ(spring->Momentum.x, 3.5f);
    // The first argument is a bit set with x as 1, y as 2 and z as 4. 3 therefore flips and halves
    // x and y, 3.5 to -1.75 and 7 to -3.5, and leaves z at 10.5.
    spring->Rebound(3, 0.5f);
    EXPECT_FLOAT_EQ(spring->startMomentum().x, -1.75f);
    EXPECT_FLOAT_EQ(spring->startMomentum().y, -3.5f);
    EXPECT_FLOAT_EQ(spring->startMomentum().z, 10.5f);
    spring->Rebound(8, 0.5f);  // not a bit set of x, y, z: nothing
    EXPECT_FLOAT_EQ(spring->startMomentum().z, 10.5f);
    engine::Engine::Step(0.25);
    EXPECT_NEAR(spring->Momentum.z, 10.5f * 0.5625f, 1e-4);  // (1 - 0.25)^2
    engine::Engine::Step(0.5);
    EXPECT_NEAR(spring->Momentum.z, 10.5f * 0.0625f, 1e-4);
    engine::Engine::Step(0.25);
    EXPECT_EQ(spring->Momentum, engine::Vector3::zero());
}

TEST_F(RenderingAdaptersTest, SpringWithCallbacksReportsThenDisablesItself) {
    auto go = GameObject::Create("spring");
    auto spring = go->AddComponent<UITweenSpring>();
    spring->IsUseCallBack = true;
    spring->LerpMomentum({1, 0, 0});  // duration 0.35 / 9
    int updates = 0, ends = 0;
    spring->OnUpdate = [&](engine::Vector3) { ++updates; };
    spring->OnMoveEnd = [&] { ++ends; };
    // The fourth frame reaches 0.04, past the duration, and reports the end instead of an update.
    // The other six frames must add nothing to either count.
    engine::Engine::StepFrames(10, 0.01);
    EXPECT_EQ(updates, 3);  // 0.01, 0.02, 0.03 < 0.0389
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(spring->enabled());
}

TEST_F(RenderingAdaptersTest, SliderCtrlSmoothsTowardsTheTargetAndLabelsOnlyOnSetValue) {
    auto go = GameObject::Create("bar");
    auto slider = go->AddComponent<engine::Slider>();
    auto label = GameObject::Create("label")->AddComponent<engine::Text>();
    auto ctrl = go->AddComponent<GameLogic::SliderCtrl>();
    ctrl->slider = slider;
    ctrl->progress = label;
    // The label cuts the fraction off: 56.7 shows as 56%, where rounding would give 57%. The
    // slider takes the value at once, without a step.
    ctrl->SetValue(0.567f);
    EXPECT_EQ(label->text, "56%");
    EXPECT_FLOAT_EQ(slider->value(), 0.567f);
    ctrl->UpdateValue(1, 1);
    // One step of 0.1 closes half of the gap to 1: 0.567 + 0.433 * 0.5 = 0.7835.
    engine::Engine::Step(0.1);
    EXPECT_NEAR(slider->value(), 0.567f + (1 - 0.567f) * 0.5f, 1e-5);
    // If every step halves the gap, 0.995 is passed at the seventh step, so 60 more leave ample
    // room. The bound stays below 1 because smoothing only has to come close.
    engine::Engine::StepFrames(60, 0.1);
    EXPECT_GT(slider->value(), 0.995f);
    EXPECT_EQ(label->text, "56%");
    ctrl->UpdateValue(3, 0);  // refused with a warning
    // The refused call must leave cur at the 1 set by the earlier UpdateValue.
    EXPECT_FLOAT_EQ(ctrl->cur, 1);
}

}  // namespace
