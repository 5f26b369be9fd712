// Panel opening and closing animations built from configured steps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Sequence.h"
#include "ui/PlayFlyAnim.h"

namespace {

using engine::GameObject;

class PlayFlyAnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        GameObject::Create("App");  // a running application: panels wait to be opened
        panel = GameObject::Create("panel");
        anim = panel->AddComponent<PlayFlyAnim>();
    }
    void TearDown() override { engine::Engine::Reset(); }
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
    color.changeType = ChangeType::Color;
    ChangeTween shake;
    shake.changeType = ChangeType::Shake;
    shake.targetObj = plain;
    ChangeTween fade;
    fade.changeType = ChangeType::Fade;
    fade.targetObj = plain;
    std::vector<std::shared_ptr<tween::Tween>> extra;
    for (const ChangeTween& s : {color, shake, fade}) EXPECT_EQ(PlayFlyAnim::GetTween(*panel, s, extra), nullptr);
    anim->tweenSequeue = {color, shake, fade, Scale(0, 1, 0.5f)};
    anim->PlayAnim(true, nullptr);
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
    move.sequeueType = SequeueType::Insert;
    move.targetObj = other;
    anim->tweenSequeue = {Scale(0, 1, 1), move, Scale(1, 2, 1)};
    int done = 0;
    anim->PlayAnim(true, [&] { ++done; });
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1);  // both scale steps set their start at once; the last wins
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(other->transform()->localPosition().x, 50);
    engine::Engine::Step(1.0);
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1.5f);
    engine::Engine::Step(0.5);
    EXPECT_EQ(done, 1);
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
    fade.isInit = false;
    anim->tweenSequeue = {fade};
    anim->PlayAnim(true, nullptr);
    engine::Engine::Step(0.25);
    EXPECT_FLOAT_EQ(image->color.a, 0.3f);
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);
}

TEST_F(PlayFlyAnimTest, ClosingPlaysTheStepsInReverseAndCallsTheCloseAction) {
    auto other = GameObject::Create("other");
    ChangeTween second = Scale(0, 1, 1);
    second.targetObj = other;
    anim->tweenSequeue = {Scale(0, 1, 1), second};
    anim->PlayAnim(true, nullptr);
    engine::Engine::StepFrames(4, 0.5);
    int closed = 0;
    anim->PlayHideAnim([&] { ++closed; });
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 0.5f);  // the last step goes back first
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1);
    engine::Engine::Step(1.0);
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0.5f);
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
    EXPECT_EQ(anim->sequence()->ChildCount(), 4u);
    EXPECT_DOUBLE_EQ(anim->sequence()->duration(), 3);
    engine::Engine::Step(1.0);
    EXPECT_FLOAT_EQ(a->color.a, 0.5f);
    EXPECT_FLOAT_EQ(b->color.a, 0.5f);
}

TEST_F(PlayFlyAnimTest, WithoutTheApplicationThePanelOpensByItself) {
    engine::Engine::Reset();
    auto alone = GameObject::Create("preview");
    auto fly = alone->AddComponent<PlayFlyAnim>();
    fly->tweenSequeue = {Scale(0, 1, 1)};
    engine::Engine::Step(0.5);
    ASSERT_TRUE(fly->sequence());
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(alone->transform()->localScale().x, 0.5f);
}

}  // namespace
