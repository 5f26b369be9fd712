// Sequences: placement (append, join, insert, intervals, callbacks), loops, reverse play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace tween {
namespace {

// Checks how a sequence places tweens, intervals and callbacks on one time line, and how it then
// drives them forwards, backwards and through loops. Tests either jump to exact positions with
// Goto or let the engine clock advance the sequence in fixed steps, then read a, b and c, which
// the child tweens write. The engine is reset before and after each test, so tweens left running
// by one test do not reach the next.
class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    // The tween keeps a reference to v, not a copy, so v has to outlive it.
    std::shared_ptr<Tweens::FloatTween> To(float& v, float to, double duration) {
        return Tweens::Float([&v] { return v; }, [&v](const float& x) { v = x; }, to, duration);
    }
    float a = 0, b = 0, c = 0;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalPlaceTweensOnOneTimeLine) {
    auto s = Sequence::Create();
    s->Append(To(a, 1, 1.0));          // 0 .. 1
    s->Join(To(b, 1, 0.5));            // 0 .. 0.5
    s->AppendInterval(0.5);            // gap 1 .. 1.5
    s->Append(To(c, 1, 1.0));          // 1.5 .. 2.5
    // Ends at 0.25 + 0.25 = 0.5, inside the existing line, so the duration stays at 2.5.
    s->Insert(0.25, To(b, 3, 0.25));   // b: 0.25 .. 0.5 wins over the joined one from 0.25 on
    EXPECT_DOUBLE_EQ(s->duration(), 2.5);
    struct Row {
        double at;
        float a, b, c;
    };
    // Positions moved to directly, forwards only.
    const Row rows[] = {
        {0.25, 0.25f, 0.5f, 0},
        {0.5, 0.5f, 3, 0},
        {1.25, 1, 3, 0},
        {2.0, 1, 3, 0.5f},
        {2.5, 1, 3, 1},
    };
    // The row order matters: the inserted tween takes b's start value when it is reached, 0.5 at
    // position 0.25, and goes to 3 from there.
    for (const Row& r : rows) {
        s->Goto(r.at);
        EXPECT_FLOAT_EQ(a, r.a) << r.at;
        EXPECT_FLOAT_EQ(b, r.b) << r.at;
        EXPECT_FLOAT_EQ(c, r.c) << r.at;
    }
}

TEST_F(SequenceTest, CallbacksFireOnceWhenTheirTimeIsReached) {
    std::vector<std::string> fired;
    auto s = Sequence::Create();
    s->AppendCallback([&] { fired.push_back("start"); });
    s->Append(To(a, 1, 1.0));
    s->AppendCallback([&] { fired.push_back("middle"); });
    s->Append(To(b, 1, 1.0));
    // Added last but due at 1.5, half way through b's tween (1 .. 2), so it has to fire before
    // completion.
    s->InsertCallback(1.5, [&] { fired.push_back("inside"); });
    s->OnComplete([&] { fired.push_back("complete"); });
    engine::Engine::Step(0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"start"}));
    // Lands exactly on 1.0: a callback due at the new position fires in that step.
    engine::Engine::Step(0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "middle"}));
    // Offers 2 s where only 1 s is left; the spare steps would show a callback firing twice.
    engine::Engine::StepFrames(4, 0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "middle", "inside", "complete"}));
    EXPECT_FALSE(s->isActive());
}

TEST_F(SequenceTest, ChildrenAreAdvancedByTheirSequenceOnly) {
    auto s = Sequence::Create();
    auto child = To(a, 1, 1.0);
    s->AppendInterval(1.0).Append(child);
    // Only the sequence counts as active; the appended child is no longer counted by the manager.
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(a, 0);  // still in the interval
    engine::Engine::Step(1.0);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, AChildWithADelayAndALateStartValueIsUntouchedUntilItStarts) {
    a = 9;
    auto s = Sequence::Create();
    auto child = To(a, 1, 1.0);
    child->From(0, false);
    child->SetDelay(0.5);
    s->Append(child);
    // The child's delay takes up room on the line: 0.5 + 1.0.
    EXPECT_DOUBLE_EQ(s->duration(), 1.5);
    engine::Engine::Step(0.25);
    EXPECT_FLOAT_EQ(a, 9);
    // The clock is at 0.75, so 0.25 s into the child after its delay, counted from 0 and not from
    // 9.
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(a, 0.25f);
}

TEST_F(SequenceTest, PlayingBackwardsRunsTheStepsInReverseAndCallsTheEndOfThePass) {
    std::vector<std::string> order;
    auto s = Sequence::Create();
    s->Append(To(a, 1, 1.0));
    s->Append(To(b, 1, 1.0));
    // Without this the sequence would be killed on reaching 2.0 and could not play back.
    s->SetAutoKill(false);
    int passes = 0;
    engine::Engine::StepFrames(4, 0.5);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    s->OnStepComplete([&] { ++passes; });
    s->PlayBackwards();
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(a, 1);  // the last step goes back first
    EXPECT_FLOAT_EQ(b, 0.5f);
    // Position 1.5 - 1.0 = 0.5: b is back at its start and a is half way.
    engine::Engine::Step(1.0);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_EQ(passes, 0);
    engine::Engine::StepFrames(2, 0.5);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SequenceTest, ARestartingLoopReplaysFromTheStartState) {
    int hits = 0;
    auto s = Sequence::Create();
    s->AppendCallback([&] { ++hits; });
    s->Append(To(a, 1, 1.0));
    s->SetLoops(3, LoopType::Restart);
    engine::Engine::Step(0.5);
    EXPECT_FLOAT_EQ(a, 0.5f);
    engine::Engine::Step(1.0);  // 1.5: second pass, half way
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(hits, 2);
    // Runs to 3.5, past the 3 s of the three passes; the callback at 0 has fired once per pass.
    engine::Engine::StepFrames(4, 0.5);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(hits, 3);
    EXPECT_FALSE(s->isActive());
}

TEST_F(SequenceTest, YoyoLoopGoesThereAndBack) {
    auto s = Sequence::Create();
    s->Append(To(a, 1, 1.0)).Append(To(b, 1, 1.0));
    s->SetLoops(2, LoopType::Yoyo);
    s->Goto(2.0);
    EXPECT_FLOAT_EQ(b, 1);
    // 0.5 s into the second pass mirrors to position 1.5 of the line.
    s->Goto(2.5);  // coming back: b first
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    s->Goto(4.0);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_FLOAT_EQ(b, 0);
}

TEST_F(SequenceTest, RefusedChanges) {
    auto s = Sequence::Create();
    auto child = To(a, 1, 1.0);
    s->Append(child);
    auto other = Sequence::Create();
    other->Append(child);   // already in a sequence
    other->Append(nullptr);
    EXPECT_EQ(other->ChildCount(), 0u);
    // Once the sequence has run, its layout is fixed and later appends are ignored.
    engine::Engine::Step(0.1);
    s->Append(To(b, 1, 1.0));  // started
    EXPECT_EQ(s->ChildCount(), 1u);
    EXPECT_DOUBLE_EQ(s->duration(), 1.0);
}

TEST_F(SequenceTest, NestedSequencesAndKillByTargetOfTheSequence) {
    int key = 0;
    auto inner = Sequence::Create();
    inner->Append(To(a, 1, 1.0));
    auto outer = Sequence::Create();
    outer->AppendInterval(1.0).Append(inner);
    // The target is only an address to look up by. It is set on the outer sequence alone, so
    // Complete reports 1 although the inner one finishes too.
    outer->SetTarget(&key);
    engine::Engine::Step(1.5);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(TweenManager::Complete(&key), 1);
    EXPECT_FLOAT_EQ(a, 1);
}

}  // namespace
}  // namespace tween
