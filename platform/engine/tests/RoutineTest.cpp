/*
 * Runs coroutines on a component under a clock stepped by hand, and checks when they wake, what
 * ends them and that their frames are destroyed. Starting a routine runs it at once to its first
 * suspension; Engine::Step then resumes it at the stage its wait asks for. Routines report by
 * writing to variables of the test, so a routine must end, or the engine be reset, before a
 * variable it still writes to goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"
#include "platform/engine/tests/EngineTestSupport.h"

namespace engine {
namespace {

// Adds nothing of its own; it is only a component to start routines on.
class Host : public Behaviour {};

// Counts live coroutine frames: a local of this type dies with its frame.
struct FrameGuard {
    int* alive;
    explicit FrameGuard(int* a) : alive(a) { ++*alive; }
    // Writes through the pointer when the frame dies, so the counter must outlive the routine.
    ~FrameGuard() { --*alive; }
};

class RoutineTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = GameObject::Create("host");
        host = object->AddComponent<Host>();
    }

public:
    // Public because the stop actions in StopDestroysTheFrame reach these members through a
    // RoutineTest reference, which protected access would not allow.
    std::shared_ptr<GameObject> object;
    std::shared_ptr<Host> host;
};

// Where in the frame a routine wakes up: the frame number and the stage it saw.
struct Wake {
    int64_t frame;
    const char* stage;
    bool operator==(const Wake&) const = default;
};
// Lets a failed comparison print the wakes readably.
std::ostream& operator<<(std::ostream& os, const Wake& w) { return os << "{" << w.frame << "," << w.stage << "}"; }

// Tells a fixed step from everything else; a routine that wakes at the end of a frame writes its
// own label.
const char* CurrentStage() {
    if (Time::inFixedTimeStep()) return "fixed";
    return "frame";
}

TEST_F(RoutineTest, WakeUpTimesUnderTheVirtualClock) {
    // Frames of 0.1 s at time scale 0.5: scaled time advances 0.05 s per frame.
    struct Case {
        const char* name;
        std::function<Routine(std::vector<Wake>&)> make;
        std::vector<Wake> expected;
    };
    // The routines take what they need as parameters, not captures. Parameters are copied or bound
    // into the coroutine's frame, while captures would stay in the lambda object, which may be
    // gone when the routine resumes.
    auto nextFrame = [](std::vector<Wake>& w) -> Routine {
        co_await NextFrame{};
        w.push_back({Time::frameCount(), CurrentStage()});
        co_await NextFrame{};
        w.push_back({Time::frameCount(), CurrentStage()});
    };
    auto seconds = [](std::vector<Wake>& w) -> Routine {
        co_await WaitForSeconds{0.2};  // scaled: 4 frames
        w.push_back({Time::frameCount(), CurrentStage()});
    };
    auto realtime = [](std::vector<Wake>& w) -> Routine {
        co_await WaitForSecondsRealtime{0.2};  // unscaled: 2 frames
        w.push_back({Time::frameCount(), CurrentStage()});
    };
    auto zeroSeconds = [](std::vector<Wake>& w) -> Routine {
        co_await WaitForSeconds{0};  // still the next frame
        w.push_back({Time::frameCount(), CurrentStage()});
    };
    auto endOfFrame = [](std::vector<Wake>& w) -> Routine {
        co_await EndOfFrame{};  // started between frames: frame 1's end
        w.push_back({Time::frameCount(), "end"});
        co_await EndOfFrame{};  // from an end of frame: the next one's
        w.push_back({Time::frameCount(), "end"});
    };
    auto fixed = [](std::vector<Wake>& w) -> Routine {
        // Both wakes are expected in frame 1: each wait lasts one fixed step, not one frame.
        co_await FixedStep{};
        w.push_back({Time::frameCount(), CurrentStage()});
        co_await FixedStep{};  // frame 1 runs two fixed steps (0.05 s)
        w.push_back({Time::frameCount(), CurrentStage()});
    };
    auto until = [](std::vector<Wake>& w) -> Routine {
        co_await WaitUntil{[] { return Time::frameCount() >= 3; }};
        w.push_back({Time::frameCount(), CurrentStage()});
        co_await WaitUntil{[] { return true; }};  // already true: no suspension
        w.push_back({Time::frameCount(), "same"});
    };
    const Case cases[] = {
        {"NextFrame", nextFrame, {{1, "frame"}, {2, "frame"}}},
        {"WaitForSeconds", seconds, {{4, "frame"}}},
        {"WaitForSecondsRealtime", realtime, {{2, "frame"}}},
        {"WaitForSeconds(0)", zeroSeconds, {{1, "frame"}}},
        {"EndOfFrame", endOfFrame, {{1, "end"}, {2, "end"}}},
        {"FixedStep", fixed, {{1, "fixed"}, {1, "fixed"}}},
        {"WaitUntil", until, {{3, "frame"}, {3, "same"}}},
    };
    for (const auto& c : cases) {
        // Each case starts from a reset engine, so the expected frame numbers count from 1. The
        // host is created anew and the time scale set again, since both must come after the reset.
        Engine::Reset();
        object = GameObject::Create("host");
        host = object->AddComponent<Host>();
        Time::set_timeScale(0.5);
        std::vector<Wake> wakes;
        auto co = host->StartCoroutine(c.make(wakes));
        ASSERT_NE(co, nullptr);
        // All these routines suspend at their first wait, so none can be done before a frame has
        // run.
        EXPECT_FALSE(co->isDone());
        // The longest case needs four frames; the spare ones would expose an extra wake.
        Engine::StepFrames(6, 0.1);
        EXPECT_EQ(wakes, c.expected) << c.name;
        EXPECT_TRUE(co->isDone()) << c.name;
        EXPECT_FALSE(co->wasStopped()) << c.name;
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsOnly) {
    Time::set_timeScale(0);
    std::vector<std::string> done;
    host->StartCoroutine([](std::vector<std::string>& d) -> Routine {
        co_await WaitForSeconds{0.01};
        d.push_back("scaled");
    }(done));
    host->StartCoroutine([](std::vector<std::string>& d) -> Routine {
        co_await WaitForSecondsRealtime{0.25};
        d.push_back("realtime");
    }(done));
    // Ten frames pass 1 s of real time, well beyond 0.25 s, while scaled time stands still and
    // never reaches even 0.01 s.
    Engine::StepFrames(10, 0.1);
    EXPECT_EQ(done, std::vector<std::string>{"realtime"});
}

TEST_F(RoutineTest, RunsSynchronouslyUntilFirstSuspension) {
    std::vector<int> steps;
    auto co = host->StartCoroutine([](std::vector<int>& s) -> Routine {
        s.push_back(1);
        co_await NextFrame{};
        s.push_back(2);
    }(steps));
    EXPECT_EQ(steps, std::vector<int>{1});
    EXPECT_EQ(co->waitingFor(), RoutineWaitKind::NextFrame);
    auto immediate = host->StartCoroutine([](std::vector<int>& s) -> Routine {
        s.push_back(10);
        co_return;
    }(steps));
    // A routine that never suspends still returns a handle, already done.
    EXPECT_TRUE(immediate->isDone());
    Engine::Step(0.01);
    // 1 and 10 were added inside the two StartCoroutine calls; 2 comes only with the step.
    EXPECT_EQ(steps, (std::vector<int>{1, 10, 2}));
}

TEST_F(RoutineTest, StopDestroysTheFrame) {
    struct Case {
        const char* name;
        std::function<void(RoutineTest&, const std::shared_ptr<Coroutine>&)> stop;
        bool stops;
    };
    // The last row is the contrast: disabling the behaviour leaves its routine running, whereas
    // deactivating its object ends it.
    const Case cases[] = {
        {"StopCoroutine", [](RoutineTest& t, const auto& co) { t.host->StopCoroutine(co); }, true},
        {"StopAllCoroutines", [](RoutineTest& t, const auto&) { t.host->StopAllCoroutines(); }, true},
        {"deactivate object", [](RoutineTest& t, const auto&) { t.object->SetActive(false); }, true},
        {"destroy object", [](RoutineTest& t, const auto&) { Object::Destroy(t.object); }, true},
        {"destroy behaviour", [](RoutineTest& t, const auto&) { Object::Destroy(t.host); }, true},
        {"disable behaviour", [](RoutineTest& t, const auto&) { t.host->set_enabled(false); }, false},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        object = GameObject::Create("host");
        host = object->AddComponent<Host>();
        int alive = 0;
        int ticks = 0;
        // Loops for ever, so only the stop under test can end it.
        auto co = host->StartCoroutine([](int* a, int* t) -> Routine {
            FrameGuard guard(a);
            for (;;) {
                ++*t;
                co_await NextFrame{};
            }
        }(&alive, &ticks));
        Engine::Step(0.01);
        EXPECT_EQ(alive, 1) << c.name;
        c.stop(*this, co);
        // Gives the stop a full step to take effect before the ticks are sampled; the next step
        // then shows whether the routine still runs.
        Engine::Step(0.01);
        const int ticksAfter = ticks;
        Engine::Step(0.01);
        // The guard's count shows that the frame was destroyed, and not merely left suspended for
        // good.
        EXPECT_EQ(alive, c.stops ? 0 : 1) << c.name;
        EXPECT_EQ(co->isDone(), c.stops) << c.name;
        EXPECT_EQ(ticks == ticksAfter, c.stops) << c.name;
        // A routine left running must die while the counters it points at are still in scope.
        Engine::Reset();
    }
}

TEST_F(RoutineTest, StoppingItselfWhileRunningEndsAtTheNextSuspension) {
    int alive = 0;
    bool reachedAfter = false;
    auto body = [](Host* h, int* a, bool* after) -> Routine {
        // The guard must survive the stop: the frame is still executing then, and destroying it at
        // once would pull its locals from under the running body.
        FrameGuard guard(a);
        co_await NextFrame{};
        h->gameObject()->SetActive(false);  // stops this very routine
        *after = true;                      // the body still runs to its next suspension
        co_await NextFrame{};
        *after = false;
    };
    auto co = host->StartCoroutine(body(host.get(), &alive, &reachedAfter));
    Engine::StepFrames(3, 0.01);
    // Still true, because the line after the second wait, which would clear it, is never reached.
    EXPECT_TRUE(reachedAfter);
    EXPECT_TRUE(co->isDone());
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, AwaitsOtherRoutinesAndOperations) {
    std::vector<std::string> order;
    auto inner = [](std::vector<std::string>& o) -> Routine {
        o.push_back("inner start");
        co_await NextFrame{};
        co_await NextFrame{};
        o.push_back("inner end " + std::to_string(Time::frameCount()));
    };
    // Already running when the next routine awaits it, so "inner start" is recorded once for this
    // handle and again for the nested call.
    auto handle = host->StartCoroutine(inner(order));
    host->StartCoroutine([](std::vector<std::string>& o, std::shared_ptr<Coroutine> other, auto innerFn) -> Routine {
        co_await other;
        o.push_back("after handle " + std::to_string(Time::frameCount()));
        co_await innerFn(o);  // nested: started on the same host and awaited
        o.push_back("after nested " + std::to_string(Time::frameCount()));
    }(order, handle, inner));
    Engine::StepFrames(5, 0.01);
    // A finished routine resumes its awaiter in the same frame: the handle ends in frame 2 and the
    // outer routine goes on in 2. The nested one starts right there, waits through frames 3 and 4,
    // and the outer continues in 4.
    EXPECT_EQ(order, (std::vector<std::string>{"inner start", "inner end 2", "after handle 2", "inner start",
                                               "inner end 4", "after nested 4"}));

    struct Countdown : AsyncOperation {
        int frames = 2;
        void Advance() override {
            // Goes from 2 to 1 to 0, so it finishes on the second call.
            if (--frames == 0) Finish();
        }
    };
    auto op = std::make_shared<Countdown>();
    AsyncOperation::Track(op);
    int64_t doneAt = 0;
    host->StartCoroutine([](std::shared_ptr<Countdown> o, int64_t* at) -> Routine {
        co_await o;
        *at = Time::frameCount();
    }(op, &doneAt));
    Engine::StepFrames(3, 0.01);
    // The frame count already stands at 5 from the first half, so the result is taken relative to
    // the end: finished in frame 7 of 8.
    EXPECT_EQ(doneAt, Time::frameCount() - 1);  // finished in the second frame's AdvanceAll
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsTheRoutine) {
    auto co = host->StartCoroutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failure");
    }());
    // The throw comes after a suspension, so it happens inside this step; it is logged and does
    // not escape to the caller.
    Engine::Step(0.01);
    EXPECT_TRUE(co->isDone());
    EXPECT_EQ(CountLogs(LogType::Exception, "routine failure"), 1);
    auto bad = host->StartCoroutine([]() -> Routine {
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("bad predicate"); }};
    }());
    // No step was needed: the predicate is first evaluated at the await itself, while
    // StartCoroutine is still running.
    EXPECT_TRUE(bad->isDone());
    EXPECT_EQ(CountLogs(LogType::Exception, "bad predicate"), 1);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    object->SetActive(false);
    // Even a routine that would finish at once is refused: the handle is null and nothing is left
    // in the scheduler.
    EXPECT_EQ(host->StartCoroutine([]() -> Routine { co_return; }()), nullptr);
    EXPECT_EQ(CountLogs(LogType::Error, "inactive"), 1);
    EXPECT_EQ(RoutineScheduler::ActiveCount(), 0u);
}

TEST_F(RoutineTest, ResetDestroysEveryFrame) {
    int alive = 0;
    for (int i = 0; i < 3; ++i)
        host->StartCoroutine([](int* a) -> Routine {
            FrameGuard guard(a);
            // The predicate never holds, so only the reset can end these routines.
            co_await WaitUntil{[] { return false; }};
        }(&alive));
    // Three guards exist before any step, because each routine ran up to its wait as it was
    // started.
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(RoutineScheduler::ActiveCount(host.get()), 3u);
    Engine::Reset();
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace engine
