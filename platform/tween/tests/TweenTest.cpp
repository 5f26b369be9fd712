// Tweens on the virtual clock: timing, delay, loops, kill and complete, time scale, targets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace tween {
namespace {

// Runs single tweens on the engine's virtual clock and compares the written values and callback
// counts with figures worked out by hand. Most tests animate the fixture's `value` through
// FloatTo; others use a transform, a rect or a graphic, to cover lookup by target and the
// ready-made tweens. Time passes only through Engine::Step and StepFrames, so each expected value
// follows from the step lengths, the delay and the duration. The engine is reset around each test
// because the tween manager is shared state.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }

    // A float tween on `value` from 0 to 1.
    std::shared_ptr<Tweens::FloatTween> FloatTo(float to, double duration) {
        // No start value is passed: the tween reads `value` through the getter when it starts, so
        // a test may change it until then.
        return Tweens::Float([this] { return value; }, [this](const float& v) { value = v; }, to, duration);
    }
    float value = 0;
};

TEST_F(TweenTest, LinearFloatFollowsTheClockAndCompletesOnce) {
    int completes = 0;
    auto t = FloatTo(1, 1.0);
    t->OnComplete([&] { ++completes; });
    // The fifth step comes after the end: the value must stay at 1 and OnComplete must not run
    // again.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float e : expected) {
        engine::Engine::Step(0.25);
        EXPECT_FLOAT_EQ(value, e);
    }
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, EasedValueIsTheCurveAtTheElapsedFraction) {
    auto t = FloatTo(10, 2.0);
    t->SetEase(Easing::InQuad);
    engine::Engine::Step(0.5);
    // 0.5 s of 2 s is the fraction 0.25; the next step of 1 s brings it to 0.75.
    EXPECT_NEAR(value, 10 * Ease(Easing::InQuad, 0.25f), 1e-5);
    engine::Engine::Step(1.0);
    EXPECT_NEAR(value, 10 * Ease(Easing::InQuad, 0.75f), 1e-5);
}

TEST_F(TweenTest, ATweenMadeInsideAFrameFirstMovesInTheNextFrame) {
    auto go = engine::GameObject::Create("holder");
    std::shared_ptr<Tweens::FloatTween> made;
    int hook = engine::Engine::AddFrameHook(engine::FrameStage::BeginFrame, [&] {
        // The hook runs in every frame until it is removed; the check keeps it to one tween.
        if (!made) made = FloatTo(1, 1.0);
    });
    engine::Engine::Step(0.25);
    EXPECT_FLOAT_EQ(value, 0);  // born in this frame: untouched
    engine::Engine::RemoveFrameHook(hook);
    engine::Engine::Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItStarts) {
    int starts = 0;
    auto t = FloatTo(2, 1.0);
    t->SetDelay(0.5).OnStart([&] { ++starts; });
    engine::Engine::Step(0.25);
    value = 1;  // changed during the delay: the tween starts from here
    // The delay is used up exactly here, so the tween starts at position 0 and reads 1 as its
    // start. Half a second later it is half way from 1 to 2, at 1.5.
    engine::Engine::Step(0.25);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(value, 1);
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(value, 1.5f);
}

TEST_F(TweenTest, FromWithoutApplyNowLeavesTheTargetUntilTheStart) {
    value = 7;
    auto t = FloatTo(1, 1.0);
    t->From(0, false);
    t->SetDelay(1.0);
    EXPECT_FLOAT_EQ(value, 7);
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(value, 7);
    // The end of the delay writes the given start value 0, even though no time of the tween itself
    // has passed.
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(value, 0);
    auto u = FloatTo(1, 1.0);
    // With true the start value is written inside the call, before any engine step.
    u->From(5, true);
    EXPECT_FLOAT_EQ(value, 5);
}

// One sample: the position handed to Goto and the value expected there for a given loop type.
struct LoopCase {
    LoopType type;
    double at;
    float expected;
};

TEST_F(TweenTest, LoopTypesAtSamplePositions) {
    // A 1 s tween from 0 to 10 with three passes.
    const LoopCase cases[] = {
        {LoopType::Restart, 0.5, 5},     {LoopType::Restart, 1.25, 2.5}, {LoopType::Restart, 2.75, 7.5},
        {LoopType::Restart, 3.0, 10},    {LoopType::Yoyo, 0.5, 5},       {LoopType::Yoyo, 1.25, 7.5},
        {LoopType::Yoyo, 2.25, 2.5},     {LoopType::Yoyo, 3.0, 10},      {LoopType::Incremental, 1.5, 15},
        {LoopType::Incremental, 2.5, 25}, {LoopType::Incremental, 3.0, 30},
    };
    // At 1.25 the second pass is a quarter done: Restart gives 2.5 and Yoyo, running back, 7.5.
    // Incremental builds on the passes before, so 2.5 gives 20 + 5 = 25.
    for (const LoopCase& c : cases) {
        // The start value is read from `value`, so what the previous case left behind would shift
        // this one.
        value = 0;
        int steps = 0;
        auto t = FloatTo(10, 1.0);
        t->SetLoops(3, c.type).SetAutoKill(false).OnStepComplete([&] { ++steps; });
        t->Goto(c.at);
        EXPECT_NEAR(value, c.expected, 1e-4) << static_cast<int>(c.type) << " at " << c.at;
        // A finished pass counts one step, the last included: 2.75 gives 2 and 3.0 gives 3.
        EXPECT_EQ(steps, static_cast<int>(std::floor(c.at))) << static_cast<int>(c.type) << " at " << c.at;
        t->Kill();
    }
}

TEST_F(TweenTest, ForeverLoopsNeverComplete) {
    int completes = 0;
    auto t = FloatTo(1, 0.5);
    t->SetLoops(-1).OnComplete([&] { ++completes; });
    // 4 s in total, which is eight passes of 0.5 s.
    engine::Engine::StepFrames(40, 0.1);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(completes, 0);
    t->Complete();  // ends the current pass
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->isActive());
}

TEST_F(TweenTest, KillAndCompleteByTargetAndById) {
    auto go = engine::GameObject::Create("mover");
    engine::Transform* tr = go->transform();
    int completes = 0, kills = 0;
    auto a = Tweens::LocalMove(tr, {10, 0, 0}, 1.0);
    a->OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    auto b = Tweens::Scale(tr, {2, 2, 2}, 1.0);
    auto c = FloatTo(1, 1.0);
    // This tween has no target, only an id, so completing by `tr` must pass it by.
    c->SetId("fade");
    engine::Engine::Step(0.5);
    EXPECT_TRUE(TweenManager::IsTweening(tr));
    // Counts the move and the scale. The move's callbacks then show that completing also kills a
    // tween with auto kill on.
    EXPECT_EQ(TweenManager::Complete(tr), 2);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 10);
    EXPECT_FLOAT_EQ(tr->localScale().y, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(TweenManager::IsTweening(tr));
    EXPECT_EQ(TweenManager::KillById("fade"), 1);
    EXPECT_FLOAT_EQ(value, 0.5f);  // killed, not completed
    EXPECT_EQ(TweenManager::KillById("fade"), 0);
    EXPECT_EQ(TweenManager::Kill(nullptr), 0);
}

TEST_F(TweenTest, KillWithCompleteMovesToTheEndFirst) {
    auto t = FloatTo(4, 2.0);
    engine::Engine::Step(0.5);
    t->Kill(true);
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_FALSE(t->isActive());
}

TEST_F(TweenTest, ScaledAndUnscaledTime) {
    engine::Time::set_timeScale(0.5);
    float unscaled = 0;
    auto u = Tweens::Float([&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 1, 1.0);
    u->SetUpdateUnscaled(true);
    // The returned pointer is dropped on purpose: the manager keeps a running tween alive.
    FloatTo(1, 1.0);
    // At scale 0.5 the step is worth 0.25 s to the scaled tween and the full 0.5 s to the other.
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    engine::Time::set_timeScale(0);
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTweenWithoutCallbacks) {
    auto go = engine::GameObject::Create("gone");
    int updates = 0;
    auto t = Tweens::LocalMove(go->transform(), {5, 0, 0}, 1.0);
    t->OnUpdate([&] { ++updates; });
    engine::Engine::Step(0.25);
    EXPECT_EQ(updates, 1);
    engine::Object::Destroy(go);
    // Destroy takes effect only when the frame ends, so this step still updates the tween, making
    // two updates; the step after it must not.
    engine::Engine::Step(0.25);  // destroyed at the end of this frame
    engine::Engine::Step(0.25);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(Tweens::LocalMove(nullptr, {}, 1.0), nullptr);
}

TEST_F(TweenTest, EngineResetDropsTheOldScenesTweens) {
    auto t = FloatTo(1, 1.0);
    engine::Engine::Reset();
    FloatTo(1, 1.0);  // a tween of the new world reinstalls the frame hook
    // The tween made before the reset is gone, so only the new one is counted.
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
    value = 0;
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, ShortestRotationCrossesZeroAndFullAnglesTurnWhole) {
    auto go = engine::GameObject::Create("spinner");
    engine::Transform* tr = go->transform();
    tr->set_localEulerAngles({0, 0, 350});
    // The short way from 350 to 10 is +20 degrees through 360, not -340, so half way is at zero.
    Tweens::LocalRotate(tr, {0, 0, 10}, 1.0, RotateMode::Shortest);
    engine::Engine::Step(0.5);
    // The angle may read as 0 or as 360; the remainder brings both to 0.
    EXPECT_NEAR(std::fmod(tr->localEulerAngles().z + 360, 360), 0, 1e-3);
    engine::Engine::Step(0.5);
    EXPECT_NEAR(tr->localEulerAngles().z, 10, 1e-3);

    tr->set_localEulerAngles({0, 0, 0});
    std::vector<float> seen;
    // 0 and 360 are the same orientation, so a shortest turn would not move at all. The samples at
    // 0.5 s and 0.75 s show that the whole turn is made.
    auto full = Tweens::LocalRotate(tr, {0, 0, 360}, 1.0, RotateMode::FullAngles);
    full->OnUpdate([&] { seen.push_back(tr->localEulerAngles().z); });
    engine::Engine::StepFrames(4, 0.25);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[1], 180, 1e-3);
    EXPECT_NEAR(seen[2], 270, 1e-3);
}

TEST_F(TweenTest, AddedLocalAnglesRotateAboutTheStartRotation) {
    auto go = engine::GameObject::Create("adder");
    engine::Transform* tr = go->transform();
    tr->set_localEulerAngles({0, 0, 30});
    Tweens::LocalRotate(tr, {0, 0, 90}, 1.0, RotateMode::AddLocalAxes);
    engine::Engine::Step(1.0);
    EXPECT_NEAR(tr->localEulerAngles().z, 120, 1e-3);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthFadesAndEndsAtTheOrigin) {
    auto go = engine::GameObject::Create("shaker");
    auto* rect = engine::RectTransform::Ensure(go.get());
    rect->set_anchoredPosition({3, 4});
    // Asking for 8 yields 9 points. They are offsets from the rect's own position, as their plain
    // lengths are compared below.
    auto shake = Tweens::ShakeAnchorPos(rect, 1.0, 10, 8, 90, true);
    ASSERT_EQ(shake->points().size(), 9u);
    // The last point is left out; each of the others may be no longer than the one before it,
    // within a small tolerance.
    for (size_t i = 1; i + 1 < shake->points().size(); ++i) {
        const auto p = shake->points()[i], q = shake->points()[i - 1];
        EXPECT_LT(std::hypot(p.x, p.y), std::hypot(q.x, q.y) + 1e-4);  // fading
    }
    float farthest = 0;
    // 20 steps of 0.05 s cover the whole duration, so the checks after the loop see the rect at
    // rest.
    for (int i = 0; i < 20; ++i) {
        engine::Engine::Step(0.05);
        const auto at = rect->anchoredPosition();
        farthest = std::max(farthest, std::hypot(at.x - 3, at.y - 4));
    }
    // Without a lower bound a shake that never moved would pass too.
    EXPECT_GT(farthest, 1);
    EXPECT_LE(farthest, 10 + 1e-3);
    EXPECT_NEAR(rect->anchoredPosition().x, 3, 1e-4);
    EXPECT_NEAR(rect->anchoredPosition().y, 4, 1e-4);
}

TEST_F(TweenTest, ColourAndFadeOfAGraphic) {
    auto go = engine::GameObject::Create("pic");
    auto g = go->AddComponent<engine::Graphic>();
    g->color = {0, 0, 0, 1};
    Tweens::Color(g.get(), {1, 0.5f, 0, 1}, 1.0);
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(g->color.r, 0.5f);
    EXPECT_FLOAT_EQ(g->color.g, 0.25f);
    // The colour tween still has half its time left and would go on writing the same colour the
    // fade works on.
    TweenManager::Kill(g.get());
    Tweens::Fade(g.get(), 0, 1.0);
    engine::Engine::Step(0.25);
    // A quarter of the way from alpha 1 to 0; red keeps the value it had when the first tween was
    // killed.
    EXPECT_FLOAT_EQ(g->color.a, 0.75f);
    EXPECT_FLOAT_EQ(g->color.r, 0.5f);
}

TEST_F(TweenTest, PlayBackwardsReturnsToTheStartAndRewinds) {
    int rewinds = 0;
    auto t = FloatTo(1, 1.0);
    // Auto kill must be off, or the tween would be dead on reaching 1 with nothing left to play
    // back.
    t->SetAutoKill(false).OnRewind([&] { ++rewinds; });
    engine::Engine::StepFrames(4, 0.25);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(t->isActive());
    t->PlayBackwards();
    engine::Engine::Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.75f);
    // Three steps bring 0.75 down to 0; the fourth checks that the rewind is reported only once.
    engine::Engine::StepFrames(4, 0.25);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(t->isPlaying());
}

}  // namespace
}  // namespace tween
