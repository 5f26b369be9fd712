// Panel opening and closing animations built from configured steps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Sequence.h"
#include "ui/PlayFlyAnim.h"
#include "ui/UiComponentTypes.h"

namespace {

using engine::GameObject;

// Turns lists of configured steps into tween sequences and checks the animated values at chosen
// moments of the virtual clock. A test fills tweenSequeue first, because PlayAnim builds the
// sequence from it, and PlayHideAnim later runs that same sequence backwards. Steps without a
// target act on the panel itself. The last two tests cover the other way in, where the step list
// is read from prefab text and either copied with the panel or refused with a message.
class PlayFlyAnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        GameObject::Create("App");  // a running application: panels wait to be opened
        panel = GameObject::Create("panel");
        anim = panel->AddComponent<PlayFlyAnim>();
    }
    void TearDown() override { engine::Engine::Reset(); }
    // Sets the same value on all three axes and leaves the remaining fields at their defaults.
    // With the default curve the value is proportional to time, which the mid-step checks below
    // rely on.
    static ChangeTween Scale(float from, float to, float duration, SequeueType type = SequeueType::Append) {
        ChangeTween s;
        s.changeType = ChangeType::Scale;
        s.initV3 = {from, from, from};
        s.changeV3 = {to, to, to};
        s.duration = duration;
        s.sequeueType = type;
        return s;
    }
    std::shared_ptr<GameObject> panel;
    std::shared_ptr<PlayFlyAnim> anim;
};

TEST_F(PlayFlyAnimTest, StepsThatAnimateNothingAddNothing) {
    auto plain = GameObject::Create("plain");  // no rectangle, no graphic
    ChangeTween color;
    // The colour step has no target and so falls to the panel, which has no graphic at this point.
    color.changeType = ChangeType::Color;
    ChangeTween shake;
    shake.changeType = ChangeType::Shake;
    shake.targetObj = plain;
    ChangeTween fade;
    fade.changeType = ChangeType::Fade;
    fade.targetObj = plain;
    std::vector<std::shared_ptr<tween::Tween>> extra;
    // A null result means there is nothing to add. Tweens beyond the returned one would go into
    // extra.
    for (const ChangeTween& s : {color, shake, fade}) EXPECT_EQ(PlayFlyAnim::GetTween(*panel, s, extra), nullptr);
    anim->tweenSequeue = {color, shake, fade, Scale(0, 1, 0.5f)};
    anim->PlayAnim(true, nullptr);
    // Only the scale step is left. The duration of 0.5 shows that skipped steps leave no gap in
    // the timing either.
    EXPECT_EQ(anim->sequence()->ChildCount(), 1u);
    EXPECT_DOUBLE_EQ(anim->sequence()->duration(), 0.5);
}

TEST_F(PlayFlyAnimTest, AppendedStepsFollowAndInsertedOnesRunTogether) {
    auto other = GameObject::Create("other");
    ChangeTween move;
    move.changeType = ChangeType::LocalMove;
    move.initV3 = {0, 0, 0};
    move.changeV3 = {100, 0, 0};
    move.duration = 1;
    // An inserted step starts at time 0 and does not push back what follows. The second scale step
    // therefore starts at 1 s, right after the first.
    move.sequeueType = SequeueType::Insert;
    move.targetObj = other;
    anim->tweenSequeue = {Scale(0, 1, 1), move, Scale(1, 2, 1)};
    int done = 0;
    anim->PlayAnim(true, [&] { ++done; });
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1);  // both scale steps set their start at once; the last wins
    engine::Engine::Step(0.5);
    // The first scale step still runs from its own start value of 0, although the panel stood at 1
    // before this frame.
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(other->transform()->localPosition().x, 50);
    engine::Engine::Step(1.0);
    // At 1.5 s the second scale step is half way from 1 to 2.
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1.5f);
    engine::Engine::Step(0.5);
    EXPECT_EQ(done, 1);
    // The finished sequence must stay alive, since closing plays it in reverse instead of building
    // a new one.
    EXPECT_TRUE(anim->sequence()->isActive());  // kept for closing
}

TEST_F(PlayFlyAnimTest, ALateStartValueWithADelayLeavesTheTargetUntilTheStepStarts) {
    auto image = panel->AddComponent<engine::Image>();
    image->color.a = 0.3f;
    ChangeTween fade;
    fade.changeType = ChangeType::Fade;
    fade.initFloat = 0;
    fade.changeFloat = 1;
    fade.duration = 1;
    fade.delay = 0.5f;
    // With isInit off, the start value is applied when the step begins and not when the sequence
    // is built.
    fade.isInit = false;
    anim->tweenSequeue = {fade};
    anim->PlayAnim(true, nullptr);
    engine::Engine::Step(0.25);
    EXPECT_FLOAT_EQ(image->color.a, 0.3f);
    engine::Engine::Step(0.5);
    // At 0.75 s the fade has run for 0.25 s after its delay of 0.5 s. It started from initFloat,
    // so alpha is 0.25, and the earlier 0.3 plays no part.
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);
}

TEST_F(PlayFlyAnimTest, ClosingPlaysTheStepsInReverseAndCallsTheCloseAction) {
    auto other = GameObject::Create("other");
    ChangeTween second = Scale(0, 1, 1);
    second.targetObj = other;
    anim->tweenSequeue = {Scale(0, 1, 1), second};
    anim->PlayAnim(true, nullptr);
    // Two appended steps of 1 s each take 4 * 0.5 = 2 s, so the opening is complete before closing
    // begins.
    engine::Engine::StepFrames(4, 0.5);
    int closed = 0;
    anim->PlayHideAnim([&] { ++closed; });
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 0.5f);  // the last step goes back first
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1);
    engine::Engine::Step(1.0);
    // After 1.5 s of closing, the second step is fully undone and the first is half way back.
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0.5f);
    // The close action waits for the whole reversal, not for the end of a single step.
    EXPECT_EQ(closed, 0);
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0);
    EXPECT_EQ(closed, 1);
}

TEST_F(PlayFlyAnimTest, FadeChildFadesEveryGraphicWithAPlaceholderForTheTiming) {
    auto a = panel->AddComponent<engine::Image>();
    auto child = GameObject::Create("child");
    child->transform()->SetParent(panel->transform(), false);
    auto b = child->AddComponent<engine::Image>();
    ChangeTween fade;
    fade.changeType = ChangeType::FadeChild;
    fade.initFloat = 1;
    fade.changeFloat = 0;
    fade.duration = 2;
    anim->tweenSequeue = {fade, Scale(1, 2, 1)};
    anim->PlayAnim(true, nullptr);
    // One fade for each of the two graphics, one placeholder and the scale step make four
    // children.
    EXPECT_EQ(anim->sequence()->ChildCount(), 4u);
    // The fades run side by side and count once, 2 + 1 = 3. The placeholder holds the 2 s so that
    // the scale step starts after them.
    EXPECT_DOUBLE_EQ(anim->sequence()->duration(), 3);
    engine::Engine::Step(1.0);
    EXPECT_FLOAT_EQ(a->color.a, 0.5f);
    EXPECT_FLOAT_EQ(b->color.a, 0.5f);
}

TEST_F(PlayFlyAnimTest, WithoutTheApplicationThePanelOpensByItself) {
    // Removes the App object made in SetUp. Its absence is what lets the panel start without a
    // PlayAnim call.
    engine::Engine::Reset();
    auto alone = GameObject::Create("preview");
    auto fly = alone->AddComponent<PlayFlyAnim>();
    fly->tweenSequeue = {Scale(0, 1, 1)};
    // This step only gets the animation started. The sequence advances from the next one, which is
    // why the scale is 0.5 and not 1 after two steps.
    engine::Engine::Step(0.5);
    ASSERT_TRUE(fly->sequence());
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(alone->transform()->localScale().x, 0.5f);
}

// The step list a panel's prefab carries, and the copy an instantiated panel gets.
TEST_F(PlayFlyAnimTest, PrefabsCarryTheStepListAndCopiesKeepIt) {
    // The component type has to be registered before the text is parsed and instantiated, so that
    // PlayFlyAnim and its fields are known by name.
    GameLogic::RegisterUiComponentTypes();
    std::string error;
    auto prefab = engine::Prefab::Parse("Shop", R"({"name": "Shop", "components": [{"type": "PlayFlyAnim", "fields": {
        "isPlayAudio": false,
        "tweenSequeue": [
          {"changeType": 4, "initV3": [0, 0, 0], "changeV3": [1, 1, 1], "duration": 0.3, "curveType": 26},
          {"changeType": 1, "sequeueType": 1, "initV3": [0, -50, 0], "changeV3": [0, 0, 0], "duration": 0.2,
           "delay": 0.1, "isInit": false, "loop": 2, "loopType": 1}]}}]})",
                                        &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto shop = prefab->Instantiate();
    ASSERT_NE(shop, nullptr);
    auto fly = shop->GetComponent<PlayFlyAnim>();
    EXPECT_FALSE(fly->isPlayAudio);
    ASSERT_EQ(fly->tweenSequeue.size(), 2u);
    const ChangeTween& grow = fly->tweenSequeue[0];
    // Enum fields are stored as plain numbers: 4 reads as Scale, 26 as OutBack, and below 1 reads
    // as LocalMove, Insert or Yoyo depending on the field. Reordering one of those enums would
    // change the meaning of existing prefabs.
    EXPECT_EQ(grow.changeType, ChangeType::Scale);
    EXPECT_EQ(grow.changeV3.x, 1);
    EXPECT_FLOAT_EQ(grow.duration, 0.3f);
    EXPECT_EQ(grow.curveType, tween::Easing::OutBack);
    EXPECT_TRUE(grow.isInit);  // the record's default
    const ChangeTween& rise = fly->tweenSequeue[1];
    EXPECT_EQ(rise.changeType, ChangeType::LocalMove);
    EXPECT_EQ(rise.sequeueType, SequeueType::Insert);
    EXPECT_EQ(rise.initV3.y, -50);
    EXPECT_FALSE(rise.isInit);
    EXPECT_EQ(rise.loop, 2);
    EXPECT_EQ(rise.loopType, tween::LoopType::Yoyo);

    auto target = GameObject::Create("badge");
    // The target lies outside the copied panel, so the copy must keep pointing at this same
    // object. An unset target stays unset.
    fly->tweenSequeue[1].targetObj = target;
    auto copy = GameObject::Instantiate(shop);
    ASSERT_NE(copy, nullptr);
    const auto& copied = copy->GetComponent<PlayFlyAnim>()->tweenSequeue;
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].curveType, tween::Easing::OutBack);
    EXPECT_FLOAT_EQ(copied[1].delay, 0.1f);
    EXPECT_EQ(copied[1].targetObj, target);
    EXPECT_EQ(copied[0].targetObj, nullptr);
}

TEST_F(PlayFlyAnimTest, MalformedStepListsAreRefusedWithThePlace) {
    GameLogic::RegisterUiComponentTypes();
    std::vector<std::string> errors;
    // The sink holds a reference to errors, which is local to this test, so it has to be removed
    // before the test returns.
    const int sink = engine::Debug::AddSink([&](engine::LogType, const std::string& m) { errors.push_back(m); });
    struct Case {
        const char* steps;
        const char* where;
    };
    // Each row breaks one rule: the list must be an array, a step an object, an enum a whole
    // number within its range, a vector complete, a flag a boolean, and a field name known.
    // Positions count from 0, so [1] blames the second step and shows that the empty one before it
    // passed.
    const Case cases[] = {
        {R"({"changeType": 4})", "an array of steps"},
        {R"([3])", "[0]: a step is an object"},
        {R"([{"changeType": 9}])", "[0].changeType"},
        {R"([{"changeType": 1.5}])", "[0].changeType"},
        {R"([{}, {"curveType": 31}])", "[1].curveType"},
        {R"([{"sequeueType": 2}])", "[0].sequeueType"},
        {R"([{"loopType": -1}])", "[0].loopType"},
        {R"([{"initV3": [1, 2]}])", "[0].initV3"},
        {R"([{"isInit": 1}])", "[0].isInit"},
        {R"([{"duraton": 1}])", "[0].duraton"},
    };
    for (const Case& c : cases) {
        errors.clear();
        std::string error;
        const std::string text = std::string(R"({"name": "P", "components": [{"type": "PlayFlyAnim", "fields": {"tweenSequeue": )") +
                                 c.steps + "}}]}";
        auto prefab = engine::Prefab::Parse("P", text, &error);
        // A refusal may come from parsing or from instantiating, and either way no object results.
        auto made = prefab ? prefab->Instantiate() : nullptr;
        EXPECT_EQ(made, nullptr) << c.steps;
        // Delivers the queued log messages to the sink. Without it, errors could still be empty
        // when it is searched.
        engine::Debug::DispatchPending();
        bool named = false;
        // One matching message is enough, so further messages about the same failure do no harm.
        for (const auto& m : errors) named = named || m.find(std::string("PlayFlyAnim.tweenSequeue: ") + c.where) != std::string::npos;
        EXPECT_TRUE(named) << c.steps;
    }
    engine::Debug::RemoveSink(sink);
}

}  // namespace
