// Scene ambience on the virtual clock: a character's battle properties, delayed appearance,
// a randomly delayed image animation and randomly varied plant animations.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/tests/CoreTestFixture.h"
#include "effects/Delay.h"
#include "effects/DelayPlayFrame.h"
#include "effects/ImageAnimation.h"
#include "effects/RandomPlantAni.h"
#include "effects/RoleProperty.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"

namespace {

// Adds nothing to CoreTest. The tests build their objects in code, set the component's fields
// after adding it and then step the engine by hand, so the moment at which a component first reads
// its fields matters to each of them.
class AmbienceTest : public marlin::testing::CoreTest {};

TEST_F(AmbienceTest, RolePropertyNamesValuesAndTheirOrder) {
    // Covers ids inside the named range, several that share the name "other", and 0, 47 and -3
    // just outside it, which give an empty name.
    const std::pair<int, std::string> names[] = {
        {1, "等级"}, {7, "速度"}, {8, "伤害加成系数（%）"}, {16, "受到治疗加成系数（%）"}, {20, "法免"},
        {26, "技能伤害"}, {34, "受辅助型伤害降低"}, {38, "生命加成"}, {39, "other"}, {46, "other"},
        {0, ""}, {47, ""}, {-3, ""},
    };
    for (const auto& [id, name] : names) EXPECT_EQ(RoleProperty::NameOf(id), name) << id;

    auto role = engine::GameObject::Create("hero")->AddComponent<RoleProperty>();
    // Id 2 has no entry yet, so this call has no effect.
    role->SetValue(2, 50);
    EXPECT_FALSE(role->GetValue("生命").has_value()) << "SetValue never adds";
    role->AddProperty(4, 12.5f);
    role->AddProperty(2, 100);
    role->AddProperty(40, 1);
    // Entries are kept by name, not by id: 40 and 45 are both "other", so the 1 stored above is
    // replaced by 2.
    role->AddProperty(45, 2);  // the same "other" entry
    role->SetValue(2, 80);
    role->AddProperty(99, 1);
    // The names come in the order they were added, id 4 before id 2. Id 99 added nothing and
    // logged an error instead.
    EXPECT_EQ(role->GetNames(), std::vector<std::string>({"攻击力", "生命", "other"}));
    EXPECT_EQ(role->GetValue("生命").value(), 80);
    EXPECT_EQ(role->GetValue("攻击力").value(), 12.5f);
    EXPECT_EQ(role->GetValue("other").value(), 2);
    EXPECT_FALSE(role->GetValue("速度").has_value());
    EXPECT_EQ(CountLogs(engine::LogType::Error, "no property with id 99"), 1);
}

TEST_F(AmbienceTest, RolePropertyMakesTheBattleRecordFolderBesideTheDataFolder) {
    const auto folder = std::filesystem::path(engine::Application::dataPath()).parent_path() / "BattleRecord";
    // The data folder has to exist first, so that BattleRecord is the one thing absent before the
    // component is added.
    std::filesystem::create_directories(engine::Application::dataPath());
    ASSERT_FALSE(std::filesystem::exists(folder));
    // No frame is stepped: adding the component is enough to make the folder.
    engine::GameObject::Create("hero")->AddComponent<RoleProperty>();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// The component has to remember what was showing before it hid things. Turning on every child at
// the end would also reveal the one that was inactive from the beginning.
TEST_F(AmbienceTest, DelayHidesChildrenAndGraphicsUntilItsTimeAndKeepsHiddenOnesHidden) {
    auto root = engine::GameObject::Create("panel");
    auto image = root->AddComponent<engine::Image>();
    auto shown = engine::GameObject::Create("shown");
    auto hidden = engine::GameObject::Create("hidden");
    shown->transform()->SetParent(root->transform());
    hidden->transform()->SetParent(root->transform());
    hidden->SetActive(false);
    root->AddComponent<Delay>()->delayTime = 0.5f;
    // The first frame hides the image and the child and starts the wait, so the 0.5 s run from
    // 0.25 s to 0.75 s, the end of the third frame.
    engine::Engine::Step(0.25);
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(shown->activeSelf());
    engine::Engine::Step(0.25);  // 0.5 s: the wait began at 0.25 s
    engine::Engine::Step(0.25);
    EXPECT_TRUE(image->enabled());
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf()) << "hidden before, hidden after";
}

TEST_F(AmbienceTest, DelayPlayFrameEnablesImageAndAnimationWithinItsRange) {
    // The delay is drawn at random, so the checks sit outside its range, at 0.4 s and 1.1 s, and
    // hold for whatever is drawn. Five runs try several draws.
    for (int run = 0; run < 5; ++run) {
        auto object = engine::GameObject::Create("frames");
        auto image = object->AddComponent<engine::Image>();
        auto animation = object->AddComponent<Corvane::ImageAnimation>();
        auto delay = object->AddComponent<DelayPlayFrame>();
        delay->delayA = 0.5f;
        delay->delayB = 1.0f;
        engine::Engine::Step(0.1);
        EXPECT_FALSE(image->enabled());
        EXPECT_FALSE(animation->enabled());
        engine::Engine::Step(0.3);  // 0.4 s, below delayA
        EXPECT_FALSE(image->enabled());
        engine::Engine::StepFrames(7, 0.1);  // 1.1 s, past delayB
        EXPECT_TRUE(image->enabled());
        EXPECT_TRUE(animation->enabled());
        // Removes the object so that each run has just its own component at work.
        engine::Object::Destroy(object);
    }
}

TEST_F(AmbienceTest, RandomPlantAniPicksAnotherStateWhenOneEnds) {
    auto controller = std::make_shared<engine::AnimatorController>("plant");
    // The default state, index 0, has no clip and is not among the names given to the component.
    // Its absence from the set at the end shows that it was replaced within the first frame.
    controller->layers = {{"Plant",
                           {{"Still", nullptr},
                            {"SwayA", std::make_shared<engine::AnimationClip>("a", 0.1f, false)},
                            {"SwayB", std::make_shared<engine::AnimationClip>("b", 0.1f, false)}},
                           0}};
    auto object = engine::GameObject::Create("plant");
    auto animator = object->AddComponent<engine::Animator>();
    animator->set_runtimeAnimatorController(controller);
    object->AddComponent<RandomPlantAni>()->aniStr = "SwayA,SwayB";
    std::set<int> seen;
    // States are identified by the hash of layer and state name together, the same value that
    // fullPathHash reports.
    const int a = engine::Animator::StringToHash("Plant.SwayA");
    const int b = engine::Animator::StringToHash("Plant.SwayB");
    // 60 frames of 0.05 s make 3 s against clips of 0.1 s, enough changes of state for both names
    // to turn up.
    for (int i = 0; i < 60; ++i) {
        engine::Engine::Step(0.05);
        const auto info = animator->GetCurrentAnimatorStateInfo(0);
        seen.insert(info.fullPathHash);
        // A frame adds 0.5 to the normalized time (0.05 / 0.1), so 1.5 would mean a state left in
        // place for a whole frame after its end.
        EXPECT_LT(info.normalizedTime, 1.5f) << "a state that ended is replaced within a physics step";
    }
    EXPECT_EQ(seen, std::set<int>({a, b})) << "only the named states, both in time";
}

}  // namespace
