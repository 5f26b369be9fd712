// Action sequences on the virtual clock: waits, actions and conditions over frames, repeats,
// binding to an object, stopping by id and the pools behind them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tests/CoreTestFixture.h"
#include "effects/ActionNodeAction.h"
#include "effects/ActionNodeInterval.h"
#include "effects/ActionSequence.h"
#include "effects/ActionSequenceSystem.h"
#include "effects/ActionSequenceSystemEx.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using Corvane::ActionSequence;
using Corvane::ActionSequenceSystem;
using Corvane::ActionSequenceSystemEx;

// Expected vectors in these tests hold frame numbers. Run counts a frame and then steps the
// engine, and the callback from Record notes the count at the moment an action runs, so a result
// of 6 means the sixth step. Steps made past Run would leave the count behind.
class ActionSequenceTest : public marlin::testing::CoreTest {
protected:
    // Steps `frames` frames of `dt`, counting them in `frame`.
    void Run(int frames, double dt = 0.25) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so whatever runs inside the first step sees 1 rather than
            // 0.
            ++frame;
            engine::Engine::Step(dt);
        }
    }
    std::function<void()> Record() {
        // Captures the fixture and reads the frame when it is called, not when Record is called.
        // One recorder can therefore serve a looping sequence.
        return [this] { ran.push_back(frame); };
    }

    int frame = 0;
    std::vector<int> ran;
};

TEST_F(ActionSequenceTest, DelayerRunsOneFrameAfterTheTimeIsExceeded) {
    ActionSequenceSystem::Delayer(1, Record());
    Run(8);
    // 0.25 s frames: 1.0 s after frame 4 is not past 1; frame 5 (1.25) ends the wait; the
    // action runs on the next frame.
    EXPECT_EQ(ran, std::vector<int>({6}));
    // An empty list shows that the system dropped the finished sequence by itself; the test keeps
    // no handle and releases nothing.
    EXPECT_TRUE(ActionSequenceSystem::Instance()->listSequence.empty()) << "released after finishing";
}

// In the first case the repeat starts in frame 5: the time is 0.25, 0.5, then 0.75 in frame 7, so
// the action comes in frame 8. At the start, the action's own frame counts towards the wait: frame
// 1 gives 0.25, frame 3 gives 0.75, and the next repeat acts in frame 4. Counts of 0 and 1 both
// give a single run.
TEST_F(ActionSequenceTest, LoopersRunTheirCountAtTheirTimes) {
    struct Case {
        float interval;
        int loopTime;
        bool atStart;
        int frames;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // wait 0.5 (done frame 3 at 0.75), act frame 4; each repeat starts from 0.
        {0.5f, 3, false, 16, {4, 8, 12}},
        {0.5f, 1, false, 16, {4}},
        {0.5f, 0, false, 16, {4}},
        // act at once, then wait; endless.
        {0.5f, -1, true, 12, {1, 4, 7, 10}},
    };
    for (const auto& c : cases) {
        // A new engine for each case, with frame and ran reset beside it, so the expected frames
        // count from 1 again.
        FreshEngine();
        frame = 0;
        ran.clear();
        ActionSequenceSystem::Looper(c.interval, c.loopTime, c.atStart, Record());
        Run(c.frames);
        EXPECT_EQ(ran, c.expected) << "loopTime " << c.loopTime << " atStart " << c.atStart;
    }
    // The shorter text is the beginning of the longer one, so it matches both kinds of message:
    // three cases without an action at the start and one with it make 4. The counts run over the
    // whole table.
    EXPECT_EQ(CountLogs(engine::LogType::Log, "WWWWWWWWWWWWWWWWWWWWWWWWWWW isActionAtStart not"), 3);
    EXPECT_EQ(CountLogs(engine::LogType::Log, "WWWWWWWWWWWWWWWWWWWWWWWWWWW isActionAtStart"), 4);
}

TEST_F(ActionSequenceTest, LooperWithCountGetsTheRepeatsDone) {
    std::vector<int> counts;
    // The callback gets the number of repeats already finished, so the first call sees 0 and the
    // third sees 2.
    ActionSequenceSystem::Looper(0.5f, 3, true, [&](int cycles) { counts.push_back(cycles); });
    // The three runs fall in frames 1, 4 and 7; the remaining frames would expose a fourth.
    Run(20);
    EXPECT_EQ(counts, std::vector<int>({0, 1, 2}));
}

TEST_F(ActionSequenceTest, LoopSetsTheFurtherRepeats) {
    // The first run is not counted as a repeat, so 3 is stored as 2. Both 1 and 0 store 0, and
    // negative values, which mean endless, are kept unchanged.
    const std::pair<int, int> cases[] = {{3, 2}, {1, 0}, {0, 0}, {-1, -1}, {-5, -5}};
    for (const auto& [given, stored] : cases) {
        auto sequence = ActionSequence::GetInstance();
        EXPECT_EQ(sequence->Loop(given).loopTime(), stored) << given;
        sequence->Release();
    }
}

TEST_F(ActionSequenceTest, MixedNodesAdvanceOneNodePerFrame) {
    bool open = false;
    std::vector<std::string> steps;
    auto sequence = ActionSequenceSystem::GetSequence();
    sequence->Action([&] { steps.push_back("a" + std::to_string(frame)); })
        .Condition([&] { return open; })
        .Interval(0.5f)
        .Action([&] { steps.push_back("b" + std::to_string(frame)); })
        .Loop(2);
    Run(2);  // frame 1: a; frame 2: the condition is closed
    // The condition captures this flag by reference and sees the change in frame 3. It stays true,
    // so the second pass spends just one frame on the condition.
    open = true;
    Run(10);
    // Frame 3 passes the condition with 0.75 s accumulated (waiting counts towards the
    // interval), frame 4 the interval (1.0 > 0.5), frame 5 runs b; the repeat starts at frame
    // 6 from time 0: a, the open condition at 0.5 s, the interval at 0.75 s, b at frame 9.
    EXPECT_EQ(steps, std::vector<std::string>({"a1", "b5", "a6", "b9"}));
    EXPECT_TRUE(ActionSequenceSystem::Instance()->listSequence.empty());
}

TEST_F(ActionSequenceTest, IntervalOvershootCarriesToTheNextInterval) {
    auto sequence = ActionSequenceSystem::GetSequence();
    sequence->Interval(0.3f).Interval(0.3f).Action(Record());
    // Each of the three nodes takes a frame of its own however long the frame is, so frame 3 is
    // the earliest the action can run.
    Run(4, 0.5);
    // frame 1: 0.5 > 0.3, 0.2 left; frame 2: 0.7 > 0.3; frame 3 acts.
    EXPECT_EQ(ran, std::vector<int>({3}));
}

// An empty component, there to give a sequence something to be bound to.
class Owner : public engine::Behaviour {};

TEST_F(ActionSequenceTest, BoundSequenceEndsTheFrameAfterItsObjectIsDestroyed) {
    auto object = engine::GameObject::Create("owner");
    auto owner = object->AddComponent<Owner>();
    // Bound to the component, while the test destroys the object that holds it. At 0.25 s per
    // frame the action runs in frame 1, the wait ends in frame 2 (0.5 > 0.25) and the action runs
    // again in frame 3.
    auto sequence = ActionSequenceSystemEx::Looper(owner, 0.25f, -1, true, Record());
    Run(2);
    engine::Object::Destroy(object);
    Run(1);  // destroyed at the end of frame 3
    const auto before = ran;
    Run(1);
    EXPECT_EQ(ran, before) << "no action after the owner went";
    // The next action would be due in frame 5, so it is the empty list that shows the sequence
    // already ended in frame 4.
    EXPECT_TRUE(ActionSequenceSystem::Instance()->listSequence.empty());
    EXPECT_EQ(ran, std::vector<int>({1, 3}));
}

TEST_F(ActionSequenceTest, StopByIdStopsOnlyMatchingSequences) {
    auto a = engine::GameObject::Create("a");
    auto b = engine::GameObject::Create("b");
    int countA = 0, countB = 0, countFree = 0;
    // An interval of 0.1 s is shorter than a frame, so each looper acts every second frame: 1, 3,
    // 5 and so on.
    ActionSequenceSystemEx::Looper(a, 0.1f, -1, true, [&] { ++countA; });
    ActionSequenceSystemEx::Looper(b, 0.1f, -1, true, [&] { ++countB; });
    ActionSequenceSystem::Looper(0.1f, -1, true, [&] { ++countFree; });
    // One frame lets all three act once, which is why countA stands at 1 after the stop.
    Run(1);
    ActionSequenceSystemEx::StopSequence(a);
    Run(4);
    EXPECT_EQ(countA, 1);
    EXPECT_GT(countB, 1);
    EXPECT_GT(countFree, 1);
    const int freeBefore = countFree;
    ActionSequenceSystemEx::StopSequence(nullptr);  // every unbound sequence
    Run(4);
    EXPECT_EQ(countFree, freeBefore);
    EXPECT_GT(countB, 3);
    // What remains is the looper bound to b, which neither stop call matched.
    EXPECT_EQ(ActionSequenceSystem::Instance()->listSequence.size(), 1u);
}

TEST_F(ActionSequenceTest, SequencesAndNodesComeBackFromTheirPools) {
    ActionSequenceSystem::Delayer(0.1f, [] {});
    Run(3);
    // The pools are static, so the baseline is read after one delayer has come and gone. If the
    // totals then hold over 20 more delayers, each one was served from objects released earlier.
    const int sequences = ActionSequence::opSequences.countAll;
    const int intervals = Corvane::ActionNodeInterval::opNodeInterval.countAll;
    const int actions = Corvane::ActionNodeAction::opNodeAction.countAll;
    for (int i = 0; i < 20; ++i) {
        ActionSequenceSystem::Delayer(0.1f, [] {});
        Run(3);
    }
    EXPECT_EQ(ActionSequence::opSequences.countAll, sequences);
    EXPECT_EQ(Corvane::ActionNodeInterval::opNodeInterval.countAll, intervals);
    EXPECT_EQ(Corvane::ActionNodeAction::opNodeAction.countAll, actions);
}

TEST_F(ActionSequenceTest, AnActionMayStartAndStopSequencesDuringThePass) {
    int later = 0;
    // Declared ahead of the looper so that the lambda can capture it by reference. It is assigned
    // before the first frame, and the action first reads it in that frame.
    ActionSequence::Ptr self;
    self = ActionSequenceSystem::Looper(0.1f, -1, true, [&] {
        self->Stop();
        // Adds to the system's list while the system is still going through it; neither the list
        // nor the running looper may be upset by that.
        ActionSequenceSystem::Delayer(0.1f, [&] { ++later; });
    });
    Run(1);
    auto& list = ActionSequenceSystem::Instance()->listSequence;
    ASSERT_EQ(list.size(), 1u) << "the stopped looper left, the new delayer is listed once";
    EXPECT_NE(list.front(), nullptr);
    Run(3);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(list.empty());
}

// Covers a node that is recycled while its own action is still on the stack. Anything the node
// cleared or restored after the action returned would wipe out the action its next owner had just
// set.
TEST_F(ActionSequenceTest, ANodeReleasedByItsOwnActionKeepsWhatItsNextOwnerGaveIt) {
    int firstRuns = 0, secondRuns = 0;
    ActionSequence::Ptr first = ActionSequence::GetInstance();
    std::shared_ptr<Corvane::ActionNodeAction> recycled;
    first->Action([&] {
        ++firstRuns;
        first->Release();  // the running node goes back to its pool
        recycled = Corvane::ActionNodeAction::Get(std::function<void()>([&] { ++secondRuns; }));
    });
    // A bare pointer, kept just to compare identity after the node has gone through the pool.
    const auto* running = first->nodes[0].get();
    first->Update(0.1f);
    ASSERT_EQ(recycled.get(), running) << "the pool handed the running node out again";
    // A separate sequence for the node to run against, since the first one has been released.
    ActionSequence other;
    recycled->Update(other);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1) << "the recycled node runs its new action, not the old one";
    recycled->Release();
}

TEST_F(ActionSequenceTest, StopAndRestartResetTheRun) {
    auto sequence = ActionSequence::GetInstance();
    sequence->Interval(1).Loop(4);
    // Sets a state in the middle of a run by hand, so that every value Restart must reset differs
    // from its reset value.
    sequence->timeAxis = 0.5f;
    sequence->curNodeIndex = 1;
    sequence->Restart();
    EXPECT_EQ(sequence->curNodeIndex, 0);
    EXPECT_EQ(sequence->timeAxis, 0);
    // Restart counts as a finished cycle, so it raises the count to 1, while Stop below clears
    // both the count and the remaining repeats.
    EXPECT_EQ(sequence->cycles(), 1);
    sequence->Stop();
    EXPECT_TRUE(sequence->isFinshed());
    EXPECT_EQ(sequence->loopTime(), 0);
    EXPECT_EQ(sequence->cycles(), 0);
    sequence->Update(1);
    EXPECT_EQ(sequence->timeAxis, 0) << "a finished sequence does not advance";
    sequence->Release();
}

TEST_F(ActionSequenceTest, EmptySequenceFinishesOnItsFirstFrame) {
    auto sequence = ActionSequenceSystem::GetSequence();
    Run(1);
    // The handle still answers after the system has dropped the sequence from its list.
    EXPECT_TRUE(sequence->isFinshed());
    EXPECT_TRUE(ActionSequenceSystem::Instance()->listSequence.empty());
}

}  // namespace
