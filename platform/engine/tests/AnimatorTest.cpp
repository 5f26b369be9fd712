// The animator model: state hashes, normalised time over the engine clock, looping and
// non-looping states, Play by name or hash, and the controller's clips.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/tests/EngineTestSupport.h"

namespace engine {
namespace {

// Builds one two-layer animator that the tests share, so the times and hashes they expect all
// follow from the clip lengths and names set in Make().
class AnimatorTest : public testing::EngineTest {
protected:
    // Layer "Body": Idle (2 s, loops, the default), Jump (0.5 s, once), Pose (no clip);
    // layer "Face": Blink (1 s, loops) reusing no clip of Body.
    std::shared_ptr<Animator> Make() {
        idle = std::make_shared<AnimationClip>("idle", 2.0f, true);
        auto jump = std::make_shared<AnimationClip>("jump", 0.5f, false);
        auto blink = std::make_shared<AnimationClip>("blink", 1.0f, true);
        auto controller = std::make_shared<AnimatorController>("hero");
        // The number closing each layer is the index of its default state. The idle clip sits in
        // both layers on purpose: it lets the tests check that clips are listed once and that the
        // name Idle is resolved per layer.
        controller->layers = {
            {"Body", {{"Idle", idle}, {"Jump", jump}, {"Pose", nullptr}}, 0},
            {"Face", {{"Blink", blink}, {"Idle", idle}}, 0},
        };
        auto animator = GameObject::Create("hero")->AddComponent<Animator>();
        // Assigning the controller is enough to put each layer in its default state; the tests
        // read Body.Idle without calling Play first.
        animator->set_runtimeAnimatorController(controller);
        return animator;
    }
    std::shared_ptr<AnimationClip> idle;
};

TEST_F(AnimatorTest, HashIsTheCrcOfTheTextAsASignedNumber) {
    // "123456789" is the customary CRC-32 check input. Its checksum is above the int range, so the
    // signed result is negative: -873187034.
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
    EXPECT_EQ(Animator::StringToHash(""), 0);
}

TEST_F(AnimatorTest, NormalisedTimeFollowsTheClockOverTheStateLength) {
    auto animator = Make();
    ASSERT_EQ(animator->layerCount(), 2);
    auto body = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(body.fullPathHash, Animator::StringToHash("Body.Idle"));
    EXPECT_EQ(body.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(body.normalizedTime, 0);
    // Five steps of 0.5 s make 2.5 s. Over the 2 s Idle that is 1.25, and over the 1 s Blink 2.5:
    // the whole part counts finished loops and is not wrapped away.
    for (int i = 0; i < 5; ++i) Engine::Step(0.5);
    body = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(body.normalizedTime, 1.25f) << "a quarter into the second loop";
    EXPECT_TRUE(body.loop);
    EXPECT_FLOAT_EQ(body.length, 2);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 2.5f);
    // The new speed applies only to time still to come: 0.5 s at speed 2 adds 1 s, half of Idle's
    // length, taking 1.25 to 1.75.
    animator->speed = 2;
    Engine::Step(0.5);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.75f);
}

TEST_F(AnimatorTest, PlaySwitchesStatesByShortNameFullPathOrHash) {
    auto animator = Make();
    // Moves Idle off zero first, so that the 0 read after Play shows that switching restarts the
    // time.
    Engine::Step(0.5);
    EXPECT_TRUE(animator->Play("Jump"));
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Body.Jump"));
    EXPECT_EQ(info.normalizedTime, 0);
    EXPECT_FALSE(info.loop);
    // 0.75 s over Jump's 0.5 s gives 1.5. A state that does not loop is not clamped at 1, so a
    // caller can detect its end by comparing with 1.
    Engine::Step(0.75);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f) << "keeps growing past its end";

    // With layer -1 the full path picks the layer, and the last argument is the normalised time to
    // start at. Body must stay in Jump, since layers switch independently.
    EXPECT_TRUE(animator->Play("Face.Idle", -1, 0.5f));
    info = animator->GetCurrentAnimatorStateInfo(1);
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Face.Idle"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, Animator::StringToHash("Body.Jump"));

    // The short name's hash fits a state in both layers, so the explicit layer 0 decides that Body
    // switches.
    EXPECT_TRUE(animator->Play(Animator::StringToHash("Idle"), 0));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, Animator::StringToHash("Body.Idle"));

    EXPECT_FALSE(animator->Play("Run"));
    EXPECT_FALSE(animator->Play("Blink", 0)) << "not in that layer";
    // Matches only the text for 'Run', so the failed Blink call above does not affect the count.
    EXPECT_EQ(CountLogs(LogType::Warning, "no state 'Run'"), 1);
}

TEST_F(AnimatorTest, AStateWithoutClipHasNoLength) {
    auto animator = Make();
    // Pose has a null clip, so there is no length to divide by; the time stays 0 even after a
    // step.
    animator->Play("Pose");
    Engine::Step(0.5);
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.length, 0);
    EXPECT_EQ(info.normalizedTime, 0);
}

TEST_F(AnimatorTest, ControllerClipsLayersAndParameters) {
    auto animator = Make();
    const auto clips = animator->runtimeAnimatorController()->animationClips();
    // The five states hold idle, jump, no clip, blink and idle again. The empty one is skipped and
    // the repeat dropped, leaving three in order of first appearance.
    ASSERT_EQ(clips.size(), 3u) << "idle is listed once";
    EXPECT_EQ(clips[0]->name(), "idle");
    EXPECT_EQ(clips[1]->name(), "jump");
    EXPECT_EQ(clips[2]->name(), "blink");
    EXPECT_EQ(animator->GetLayerIndex("Face"), 1);
    EXPECT_EQ(animator->GetLayerIndex("Tail"), -1);
    // Two layers have indices 0 and 1, so 2 yields an invalid info instead of failing. Layer 0
    // does exist, but has no next state here.
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(2).IsValid());
    EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0).IsValid());
    // A parameter that was never set reads as 0.
    EXPECT_EQ(animator->GetInteger("road"), 0);
    animator->SetInteger("road", 3);
    EXPECT_EQ(animator->GetInteger("road"), 3);
    // Without a controller there are no layers, so even a name that worked before is refused.
    animator->set_runtimeAnimatorController(nullptr);
    EXPECT_EQ(animator->layerCount(), 0);
    EXPECT_FALSE(animator->Play("Idle"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class AnimatorPrefabTest : public testing::EngineTest {};

TEST_F(AnimatorPrefabTest, PrefabsDescribeTheController) {
    // defaultState counts from 0, so 1 selects Sway. Still leaves out its length, which yields a
    // state without a clip.
    const char* good = R"({"name": "plant", "components": [{"type": "Animator", "fields": {"speed": 2,
        "controller": {"name": "plant", "layers": [{"name": "Plant", "defaultState": 1, "states": [
          {"name": "Still"}, {"name": "Sway", "length": 0.5, "loop": true}]}]}}}]})";
    std::string error;
    auto prefab = Prefab::Parse("plant.prefab", good, &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto animator = prefab->Instantiate()->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->speed, 2);
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Plant.Sway")) << "starts in the default state";
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_TRUE(animator->Play("Still"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0) << "no length: no clip";
}

TEST_F(AnimatorPrefabTest, MalformedControllersAreRefused) {
    // One fault per row: layers that are not an array, a layer without states, a state without a
    // name, and a negative length.
    const char* bad[] = {
        R"({"layers": "Plant"})",
        R"({"layers": [{"name": "Plant"}]})",
        R"({"layers": [{"name": "Plant", "states": [{"length": 1}]}]})",
        R"({"layers": [{"name": "Plant", "states": [{"name": "Sway", "length": -1}]}]})",
    };
    for (const char* controller : bad) {
        // The text added after the controller closes the fields, the component, the component list
        // and the prefab, in that order.
        const std::string json = std::string(R"({"name": "p", "components": [{"type": "Animator", "fields": {"controller": )") +
                                 controller + "}}]}";
        std::string error;
        auto prefab = Prefab::Parse("p.prefab", json, &error);
        // Parsing succeeds even with a bad controller; the value is refused only when Instantiate
        // hands it to the component, which then returns null.
        ASSERT_NE(prefab, nullptr) << error;
        // Log lines pile up over the loop, so each row is checked against the count taken just
        // before it.
        const int before = CountLogs(LogType::Error, "field 'controller' of Animator refused its value");
        EXPECT_EQ(prefab->Instantiate(), nullptr) << controller;
        EXPECT_EQ(CountLogs(LogType::Error, "field 'controller' of Animator refused its value"), before + 1) << controller;
    }
}

TEST_F(AnimatorPrefabTest, CopiesShareTheController) {
    const char* json = R"({"name": "plant", "components": [{"type": "Animator", "fields": {
        "controller": {"layers": [{"name": "Plant", "states": [{"name": "Sway", "length": 0.5}]}]}}}]})";
    std::string error;
    auto prefab = Prefab::Parse("plant.prefab", json, &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto original = prefab->Instantiate();
    ASSERT_NE(original, nullptr);
    auto copy = GameObject::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    auto animator = copy->GetComponent<Animator>();
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
    // Compares the pointers, so the copy must hold the same controller object, not an equal one.
    EXPECT_EQ(animator->runtimeAnimatorController(), original->GetComponent<Animator>()->runtimeAnimatorController());
    // The JSON gives no defaultState, so the copy starts in the first state.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, Animator::StringToHash("Plant.Sway"));

    auto bare = GameObject::Create("bare");
    bare->AddComponent<Animator>();
    auto bareCopy = GameObject::Instantiate(bare);
    ASSERT_NE(bareCopy, nullptr) << "an animator without a controller copies too";
    EXPECT_EQ(bareCopy->GetComponent<Animator>()->runtimeAnimatorController(), nullptr);
}

}  // namespace
}  // namespace engine
