/*
 * Drives TimerManager by stepping the engine and checks when callbacks fire, how they are stopped
 * and what happens to their records. Timers are checked on physics steps against unscaled time,
 * and one fires only when its due time is strictly past. Callbacks are wrapped in Action handles,
 * whose equality decides which timer OnStopInvoke removes. The list is walked newest first, which
 * the test that changes it during the walk relies on.
 */
#include "app/TimerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace {

using GameCore::TimerManager;

// Has two methods of the same signature, so that stopping one shows that handles compare the
// method as well as the object.
class Ticker : public engine::Behaviour {
public:
    void Tick() { ++ticks; }
    void Other() { ++others; }
    int ticks = 0;
    int others = 0;
};

// Steps of 0.25 s are exact in binary, so due times compare without rounding noise.
constexpr double kDt = 0.25;

class TimerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
        timers = TimerManager::Instance();
        ASSERT_NE(timers, nullptr);
    }
    void TearDown() override {
        timers.reset();
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
    }
    // Unscaled times at which `fired` grew, over `frames` frames of kDt.
    std::vector<double> FireTimes(const int& fired, int frames) {
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            int before = fired;
            engine::Engine::Step(kDt);
            // Adds one entry per call, so a timer that fired twice in a frame would show the same
            // time twice.
            for (int n = before; n < fired; ++n) times.push_back(engine::Time::unscaledTime());
        }
        return times;
    }

    std::shared_ptr<TimerManager> timers;
};

TEST_F(TimerManagerTest, DueTimesFollowFirstCallAndOnce) {
    struct Case {
        const char* name;
        bool firstCall;
        bool once;
        std::vector<double> expected;  // fire times over 14 frames (up to 3.5 s)
    };
    // With an interval of 1 s the first due time is 1.0, which is not past at 1.0, so it fires at
    // 1.25. The next due time is counted from 1.0, not from 1.25: 2.0 fires at 2.25. A timer due
    // at once starts at 0 and fires in the first frame, at 0.25.
    const Case cases[] = {
        {"repeating, after one interval", false, false, {1.25, 2.25, 3.25}},
        {"repeating, due at once", true, false, {0.25, 1.25, 2.25, 3.25}},
        {"once, after one interval", false, true, {1.25}},
        {"once, due at once", true, true, {0.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a clock at zero and an empty manager, so the fixture is rebuilt inside
        // the loop, on top of the setup already done for the test.
        SetUp();
        int fired = 0;
        timers->OnTimeInvoke(1.0f, [&fired] { ++fired; }, c.firstCall, c.once);
        EXPECT_EQ(FireTimes(fired, 14), c.expected);
        EXPECT_EQ(timers->ActiveCount(), c.once ? 0 : 1);
        TearDown();
    }
}

TEST_F(TimerManagerTest, TimerThatFellBehindFiresOncePerPhysicsStepUntilCaughtUp) {
    int fired = 0;
    timers->OnTimeInvoke(0.25f, [&fired] { ++fired; }, false, false);
    engine::Engine::Step(1.0);  // many physics steps, all at unscaled time 1.0
    EXPECT_EQ(fired, 3);        // due at 0.25, 0.5 and 0.75; 1.0 is not yet past
    // Unscaled time is now 1.02, so the timer due at 1.0 is past and fires.
    engine::Engine::Step(0.02);
    EXPECT_EQ(fired, 4);
}

TEST_F(TimerManagerTest, TimerOfADestroyedBehaviourIsDroppedWithoutACall) {
    auto go = engine::GameObject::Create("ticker");
    auto ticker = go->AddComponent<Ticker>();
    // Method ties the timer to the behaviour, which lets the manager drop it once the behaviour is
    // dead. The lambda timer below has no such owner and keeps running.
    timers->OnTimeInvoke(0.25f, TimerManager::Action::Method(ticker, &Ticker::Tick), true, false);
    int freeFired = 0;
    timers->OnTimeInvoke(0.25f, [&freeFired] { ++freeFired; }, true, false);
    engine::Engine::Step(kDt);
    EXPECT_EQ(ticker->ticks, 1);
    engine::Object::Destroy(go);
    engine::Engine::Step(kDt);  // destroyed at the end of this frame, after its tick
    // Read after the frame that still ticked, so the two frames that follow must add nothing.
    int ticksAtDestroy = ticker->ticks;
    engine::Engine::Step(kDt);
    engine::Engine::Step(kDt);
    EXPECT_EQ(ticker->ticks, ticksAtDestroy);
    EXPECT_EQ(timers->ActiveCount(), 1);  // only the free callback's timer is left
    // Due at 0, 0.25, 0.5 and 0.75, it fires in each of the four frames.
    EXPECT_EQ(freeFired, 4);
}

TEST_F(TimerManagerTest, StopFindsTheTimerByEqualCallback) {
    auto go = engine::GameObject::Create("ticker");
    auto ticker = go->AddComponent<Ticker>();
    // Lambdas cannot be compared, so the handle is kept: copies of it are equal, while a handle
    // made from another lambda is not, even with the same body.
    TimerManager::Action freeAction([] {});
    timers->OnTimeInvoke(1.0f, TimerManager::Action::Method(ticker, &Ticker::Tick), true, false);
    timers->OnTimeInvoke(1.0f, TimerManager::Action::Method(ticker, &Ticker::Other), true, false);
    timers->OnTimeInvoke(1.0f, freeAction, true, false);
    ASSERT_EQ(timers->ActiveCount(), 3);

    timers->OnStopInvoke(TimerManager::Action([] {}));  // another lambda: no match
    EXPECT_EQ(timers->ActiveCount(), 3);
    timers->OnStopInvoke(freeAction);  // a copy of the same handle matches
    EXPECT_EQ(timers->ActiveCount(), 2);
    timers->OnStopInvoke(TimerManager::Action::Method(ticker, &Ticker::Tick));  // rebuilt: matches
    EXPECT_EQ(timers->ActiveCount(), 1);

    engine::Engine::Step(kDt);
    // Both timers were due at once, but Tick's was stopped before its first step.
    EXPECT_EQ(ticker->ticks, 0);
    EXPECT_EQ(ticker->others, 1);
}

TEST_F(TimerManagerTest, CallbacksMayStopTimersAndAddNewOnesWhileTheListIsWalked) {
    std::vector<char> order;
    // Declared before they are assigned, because b's callback refers to a and to b itself.
    TimerManager::Action a;
    TimerManager::Action b;
    TimerManager::Action c;
    a = TimerManager::Action([&] { order.push_back('a'); });
    // b (walked before a: newer) stops a, itself, and adds d.
    b = TimerManager::Action([&] {
        order.push_back('b');
        timers->OnStopInvoke(a);
        timers->OnStopInvoke(b);
        timers->OnTimeInvoke(1.0f, [&] { order.push_back('d'); }, true, true);
    });
    c = TimerManager::Action([&] { order.push_back('c'); });
    timers->OnTimeInvoke(1.0f, a, true, false);
    timers->OnTimeInvoke(1.0f, b, true, false);
    timers->OnTimeInvoke(1.0f, c, true, false);
    // The walk goes c, b, a. b stops a before its turn comes, so a never fires, and d, added
    // during the walk, has to wait for the next step.
    engine::Engine::Step(0.02);  // one physics step
    EXPECT_EQ(order, (std::vector<char>{'c', 'b'}));
    EXPECT_EQ(timers->ActiveCount(), 2);  // c and d
    engine::Engine::Step(0.02);
    EXPECT_EQ(order, (std::vector<char>{'c', 'b', 'd'}));
    // d was a one-time timer and is gone; c remains, next due at 1.0.
    EXPECT_EQ(timers->ActiveCount(), 1);
}

TEST_F(TimerManagerTest, FinishedRecordsAreRecycledWithTheirCallbackReleased) {
    auto captured = std::make_shared<int>(0);
    timers->OnTimeInvoke(0.1f, [captured] { ++*captured; }, true, true);
    // One reference is the test's and one is in the lambda stored by the timer.
    EXPECT_EQ(captured.use_count(), 2);
    engine::Engine::Step(0.02);
    EXPECT_EQ(*captured, 1);
    EXPECT_EQ(captured.use_count(), 1);  // the recycled record no longer holds the callback

    TimerManager::Entity* first = timers->createEntity();
    TimerManager::Entity* second = timers->createEntity();
    EXPECT_NE(first, second);
    // Pushed back in reverse, so first is on top: records are reused last in, first out.
    timers->pushEntity(second);
    timers->pushEntity(first);
    EXPECT_EQ(timers->createEntity(), first);
    EXPECT_EQ(timers->createEntity(), second);
}

}  // namespace
