// The UI half of Util: lookups, event binding conventions, quiet setters, sprites by language,
// re-parenting, particles, the long-press button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIComponentTypes.h"
#include "platform/tween/Tween.h"
#include "ui/LongPressButton.h"
#include "ui/UiAssets.h"
#include "ui/UiUtil.h"
#include "ui/tests/ScratchEngine.h"

namespace {

using engine::GameObject;
using GameLogic::UiUtil;

class UiUtilTest : public ::testing::Test {
protected:
    void SetUp() override { UiUtil::m_lan = 0; }
    void TearDown() override {
        UiUtil::m_lan = 0;
        UiAssets::SetLoader(nullptr);
    }
    marlin::testing::ScratchEngine engine_;
    // A script-like function that records what it receives.
    engine::CallablePtr Recorder() {
        return engine::MakeCallable([this](const engine::ValueArray& args) {
            calls.push_back(args);
            return engine::Value();
        });
    }
    static std::shared_ptr<GameObject> Under(const std::shared_ptr<GameObject>& parent, const std::string& name) {
        auto go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    std::vector<engine::ValueArray> calls;
};

TEST_F(UiUtilTest, LookupsByPathAndDepthFirst) {
    auto root = GameObject::Create("root");
    auto a = Under(root, "a");
    auto b = Under(a, "b");
    auto deep = Under(Under(root, "c"), "target");
    EXPECT_EQ(UiUtil::Child(root->transform(), "a/b"), b);
    EXPECT_EQ(UiUtil::Child(nullptr, "a"), nullptr);
    // Peer resolves the path from the parent: a has no child c, but root does. FindChild on the
    // next line takes a bare name instead and finds the target two levels down.
    EXPECT_EQ(UiUtil::Peer(a->transform(), "c/target"), deep);
    EXPECT_EQ(UiUtil::FindChild(root->transform(), "target"), deep->transform());
    // The search includes the starting object, so root is found by its own name. An empty name
    // gives null, not the starting object.
    EXPECT_EQ(UiUtil::GetGameObject(root->transform(), "root"), root);
    EXPECT_EQ(UiUtil::GetGameObject(root->transform(), ""), nullptr);
    EXPECT_EQ(UiUtil::GetTransform(root->transform(), "missing"), nullptr);
    // Direct children only: a and c count, b and target do not.
    EXPECT_EQ(UiUtil::GetChildrenTrans(root->transform()).size(), 2u);
}

TEST_F(UiUtilTest, ClicksNeedAButtonAndOnceClickKeepsOneListener) {
    auto plain = GameObject::Create("plain");
    UiUtil::AddClick(plain.get(), Recorder());  // no button: nothing, no error
    auto go = GameObject::Create("btn");
    auto button = go->AddComponent<engine::Button>();
    UiUtil::AddClick(go.get(), Recorder());
    // A null function is not bound, so the count stays at 1 from the line before.
    UiUtil::AddClick(go.get(), nullptr);
    EXPECT_EQ(button->onClick.listenerCount(), 1);
    // Each call first drops the listeners already there, including the one from AddClick. Three
    // bindings in a row therefore leave one listener, and the click below records one call, not
    // three.
    UiUtil::AddOnceClick(go.get(), Recorder());
    UiUtil::AddOnceClick(go.get(), Recorder());
    EXPECT_EQ(button->onClick.listenerCount(), 1);
    button->onClick.Invoke();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].size(), 1u);  // the script function receives the object
    EXPECT_FALSE(calls[0][0].IsNull());
}

TEST_F(UiUtilTest, QuietSetterDoesNotCallTheBoundFunction) {
    auto go = GameObject::Create("slider");
    auto slider = go->AddComponent<engine::Slider>();
    UiUtil::AddSlider(go.get(), Recorder());
    UiUtil::SliderSet(go.get(), 0.7f);
    EXPECT_FLOAT_EQ(slider->value(), 0.7f);
    EXPECT_TRUE(calls.empty());
    // A direct set afterwards must reach the function. Exactly one record then shows both that the
    // quiet 0.7 left none and that the binding survived it.
    slider->set_value(0.2f);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].size(), 2u);  // the object, then the value
    // The tolerance is needed because 0.2f widened to double is not exactly 0.2.
    EXPECT_NEAR(calls[0][1].AsDouble(), 0.2, 1e-6);
}

TEST_F(UiUtilTest, SpriteNamesFollowTheStoredLanguage) {
    engine::PlayerPrefs::SetInt("multi_language", 10203);
    EXPECT_EQ(UiUtil::SpriteName("title_zh"), "title_jp");
    EXPECT_EQ(UiUtil::m_lan, 10203);
    // The code is held in two places, so both are cleared: one kept in m_lan could outlive the
    // deleted preference.
    UiUtil::m_lan = 0;
    engine::PlayerPrefs::DeleteKey("multi_language");
    EXPECT_EQ(UiUtil::SpriteName("title_zh"), "title_zh");  // code 0 and origin language 0
}

TEST_F(UiUtilTest, SetChildrenParentMovesAllInOrder) {
    auto from = GameObject::Create("from");
    auto to = GameObject::Create("to");
    Under(to, "existing");
    // Four children are enough to expose a loop that counts up while moving them. Taking index 0
    // shifts the rest down, so such a loop would move 1 and 3 and leave 2 and 4 behind.
    for (const char* n : {"1", "2", "3", "4"}) Under(from, n);
    UiUtil::SetChildrenParent(from->transform(), to->transform());
    EXPECT_EQ(from->transform()->childCount(), 0);
    ASSERT_EQ(to->transform()->childCount(), 5);
    std::string order;
    for (int i = 0; i < 5; ++i) order += to->transform()->GetChild(i)->gameObject()->name() + " ";
    EXPECT_EQ(order, "existing 1 2 3 4 ");
    // No frame is stepped before the count, so the children have to be detached within the call.
    UiUtil::ClearChild(to->transform());
    EXPECT_EQ(to->transform()->childCount(), 0);
}

TEST_F(UiUtilTest, ParticleScaleOnlyWhenThereAreSystems) {
    auto empty = GameObject::Create("none");
    // A scale unlike both 1 and the requested 2, so any write to an object without particle
    // systems would show.
    empty->transform()->set_localScale({3, 3, 3});
    UiUtil::SetParticleScale(empty.get(), 2);
    EXPECT_EQ(empty->transform()->localScale(), (engine::Vector3{3, 3, 3}));
    auto fx = GameObject::Create("fx");
    auto ps = Under(fx, "ps")->AddComponent<engine::ParticleSystem>();
    // With separate size axes the factor goes to the per-axis multiplier, and the common one keeps
    // its 1.
    ps->startSize3D = true;
    UiUtil::SetParticleScale(fx.get(), 2);
    EXPECT_FLOAT_EQ(ps->startSizeXMultiplier, 2);
    EXPECT_FLOAT_EQ(ps->startSizeMultiplier, 1);
    // The speed is not set in this test, so the 10 rests on the particle system's default together
    // with the factor 2.
    EXPECT_FLOAT_EQ(ps->startSpeedMultiplier, 10);
    // The system sits on a child, yet the scale is written to the object that was passed in.
    EXPECT_EQ(fx->transform()->localScale(), (engine::Vector3{2, 2, 2}));
}

TEST_F(UiUtilTest, LongPressFiresOncePerHeldPress) {
    auto go = GameObject::Create("hold");
    go->AddComponent<engine::Button>();
    UiUtil::AddLongPressClick(go.get(), Recorder(), 0.5f);
    auto press = go->GetComponent<LongPressButton>();
    ASSERT_TRUE(press);
    engine::PointerEventData e;
    engine::Engine::Step(0.1);
    press->OnPointerDown(e);
    engine::Engine::StepFrames(5, 0.1);  // exactly 0.5 s: not yet (strictly more)
    EXPECT_TRUE(calls.empty());
    // The press is now held for 1.5 s, three times the threshold, and still counts once: the
    // callback does not repeat until the button is released.
    engine::Engine::StepFrames(10, 0.1);
    EXPECT_EQ(calls.size(), 1u);
    press->OnPointerUp(e);
    // Releasing and pressing again starts the count from zero. Seven steps make 0.7 s, past the
    // 0.5 s threshold, which gives the second call.
    press->OnPointerDown(e);
    engine::Engine::StepFrames(7, 0.1);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(UiUtilTest, LoopRotateRunsForeverAndColourTweensRestart) {
    auto go = GameObject::Create("spin");
    auto tw = UiUtil::DoLoopRotate(go->transform(), {0, 0, 360}, 1);
    // 2.5 s at one second a turn are two full turns and a half, so the angle stands at 180 degrees
    // and the tween is still running.
    engine::Engine::StepFrames(25, 0.1);
    EXPECT_TRUE(tw->isPlaying());
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 180, 1e-2);
    // A second rotation on the same transform stops the first; otherwise both would write the same
    // angles.
    UiUtil::DoLoopRotate(go->transform(), {0, 0, 360}, 1);
    EXPECT_FALSE(tw->isActive());  // the earlier one was stopped
    auto label = go->AddComponent<engine::Text>();
    UiUtil::DoColor(label.get(), {1, 0, 0, 1}, {0, 0, 1, 1}, 1);
    // Read before any step: the start colour is applied by the call itself. After 0.5 s of 1 s,
    // blue has gone from 0 to 0.5.
    EXPECT_EQ(label->color, (engine::Color{1, 0, 0, 1}));
    engine::Engine::Step(0.5);
    EXPECT_NEAR(label->color.b, 0.5f, 1e-5);
    // Channels are given from 0 to 255 and divided down: 255 becomes 1 and 51 becomes 0.2. Alpha
    // is filled in as 1.
    EXPECT_EQ(UiUtil::GetFloatColor(255, 0, 51), (engine::Color{1, 0, 0.2f, 1}));
}

}  // namespace

namespace {

TEST_F(UiUtilTest, ComponentsByTypeNameFollowTheActiveFlag) {
    // The lookups below go by type name, so the UI types are registered first.
    engine::RegisterUIComponentTypes();
    auto root = GameObject::Create("root");
    auto shown = Under(root, "shown");
    auto hidden = Under(root, "hidden");
    auto first = Under(shown, "deep")->AddComponent<engine::Image>();
    auto second = hidden->AddComponent<engine::Image>();
    // The object carrying the second image is itself inactive. It is skipped when the flag is
    // false, giving 1, and counted when it is true, giving 2.
    hidden->SetActive(false);
    struct Row {
        bool includeInactive;
        size_t count;
    } rows[] = {{false, 1}, {true, 2}};
    for (const Row& row : rows) {
        const auto all = UiUtil::GetComponentsInChildren(root.get(), "", "Image", row.includeInactive);
        EXPECT_EQ(all.size(), row.count) << row.includeInactive;
        // The answer is the same in both rows because shown was added before hidden, so its image
        // comes first even when inactive objects are searched.
        EXPECT_EQ(UiUtil::GetComponentInChildren(root.get(), "", "Image", row.includeInactive), first);
    }
    EXPECT_EQ(UiUtil::GetComponentsInChildren(root.get(), "", "Image", true).back(), second);
    // An unknown type, a null root and a known type with no instance in the tree all end in null.
    EXPECT_EQ(UiUtil::GetComponentInChildren(root.get(), "", "NoSuchType", true), nullptr);
    EXPECT_EQ(UiUtil::GetComponentInChildren(nullptr, "", "Image", true), nullptr);
    EXPECT_EQ(UiUtil::GetComponentInChildren(root.get(), "", "Button", true), nullptr);
}

TEST_F(UiUtilTest, SpriteLoadsReachTheImageAndTheFunction) {
    auto asset = std::make_shared<engine::Material>("UI/Default", "icon_gold");
    UiAssets::SetLoader([asset](const std::string& name) {
        // The cast gives the conditional a pointer to the base class, which is the type the loader
        // has to return.
        return name == "icon_gold" ? std::static_pointer_cast<engine::Object>(asset) : nullptr;
    });
    auto image = GameObject::Create("pic")->AddComponent<engine::Image>();
    UiUtil::LoadSpriteAsync("icon_gold", image.get());
    EXPECT_EQ(image->sprite, asset);
    // A failed load clears the image instead of leaving the previous sprite on it.
    UiUtil::LoadSpriteAsync("missing", image.get());
    EXPECT_EQ(image->sprite, nullptr);
    UiUtil::LoadSpriteAsync("icon_gold", nullptr);  // nothing to set
    UiUtil::LoadSpriteAsync2("icon_gold", Recorder());
    UiUtil::LoadSpriteAsync2("missing", Recorder());
    UiUtil::LoadSpriteAsync2("icon_gold", nullptr);
    // Three calls but two records: the null function is skipped, while the missing asset still
    // reaches its function, as a null argument.
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[0].size(), 1u);
    EXPECT_TRUE(calls[0][0].IsRef());
    EXPECT_TRUE(calls[1][0].IsNull());
}

TEST_F(UiUtilTest, WorldPointLandsInTheRectanglesLocalSpace) {
    auto world = GameObject::Create("world camera")->AddComponent<engine::Camera>();
    world->orthographic = true;
    world->orthographicSize = 360;
    // Both cameras get the same projection and neither is moved, so going from world to screen to
    // UI leaves x and y as they were. Only the panel's position is then subtracted: 100 - 40 = 60
    // and 50 - 10 = 40. The depth of 10 is dropped and z comes back as 0.
    auto ui = GameObject::Create("ui camera")->AddComponent<engine::Camera>();
    ui->orthographic = true;
    ui->orthographicSize = 360;
    auto panel = GameObject::Create("panel");
    auto rect = panel->AddComponent<engine::RectTransform>();
    panel->transform()->set_position({40, 10, 0});
    const engine::Vector3 local = UiUtil::WorldToLocalInRect(world.get(), {100, 50, 10}, ui.get(), rect.get());
    EXPECT_NEAR(local.x, 60, 1e-3);
    EXPECT_NEAR(local.y, 40, 1e-3);
    EXPECT_EQ(local.z, 0);
    // A null camera gives the zero vector, and so does the null rectangle below.
    const engine::Vector3 none = UiUtil::WorldToLocalInRect(nullptr, {100, 50, 10}, ui.get(), rect.get());
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(UiUtil::WorldToLocalInRect(world.get(), {1, 1, 1}, ui.get(), nullptr).y, 0);
}

TEST_F(UiUtilTest, AnimatorTimeIsTheFirstClipsLength) {
    auto animator = GameObject::Create("hero")->AddComponent<engine::Animator>();
    EXPECT_EQ(UiUtil::GetAnimatorTime(animator.get()), 0);  // no controller
    auto controller = std::make_shared<engine::AnimatorController>("hero");
    animator->set_runtimeAnimatorController(controller);
    EXPECT_EQ(UiUtil::GetAnimatorTime(animator.get()), 0);  // no clip
    // Two clips of different length in one layer: the expected 1.5 is the first one listed, not
    // the 0.75 of the other or their sum of 2.25.
    controller->layers.push_back({"base",
                                  {{"idle", std::make_shared<engine::AnimationClip>("idle", 1.5f, true)},
                                   {"run", std::make_shared<engine::AnimationClip>("run", 0.75f, true)}},
                                  0});
    // Set again after the layer is filled, because the animator was first given this controller
    // while it was empty.
    animator->set_runtimeAnimatorController(controller);
    EXPECT_FLOAT_EQ(UiUtil::GetAnimatorTime(animator.get()), 1.5f);
    EXPECT_EQ(UiUtil::GetAnimatorTime(nullptr), 0);
}

}  // namespace
