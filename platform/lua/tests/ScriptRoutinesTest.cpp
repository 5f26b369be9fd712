/*
 * Checks routines started from Lua that pause and are resumed by engine frames. coroutine.start
 * runs the body at once up to its first wait; after that, stepping frames brings it back at the
 * point its wait asked for. The tests record progress through mark and compare the joined log, so
 * order within a frame is part of each expectation. Routines depend on both the state and the host
 * object, and the last tests take each away in turn.
 */
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "platform/lua/tests/RoutineFixture.h"

namespace {

using engine::Value;

class ScriptRoutinesTest : public RoutineFixture {
protected:
    void SetUp() override {
        RoutineFixture::SetUp();
        // The late listener adds one entry per frame, which marks frame boundaries in the log and
        // shows whether a routine resumed before or after the late event.
        Eval(R"(
            log = {}
            function mark(s) log[#log + 1] = s end
            LateUpdateBeat:Add(function() mark("late") end)
        )");
    }
};

TEST_F(ScriptRoutinesTest, StartRunsAtOnceUpToTheFirstWait) {
    Eval(R"(
        co = coroutine.start(function(a, b) mark("run" .. a .. b); coroutine.wait(0.05); mark("woke") end, 1, 2)
        mark("after start")
    )");
    EXPECT_EQ(Log(), "run12,after start");
    EXPECT_EQ(Eval("return type(co)"), Value("thread"));
    Frames(2);  // 0.04 s
    EXPECT_EQ(Log(), "run12,after start,late,late");
    Frames(1);  // 0.06 s
    // The 0.05 s wait is not over at 0.04 s but is at 0.06 s. woke comes before that frame's late,
    // so timed waits resume ahead of the late event.
    EXPECT_EQ(Log(), "run12,after start,late,late,woke,late");
    EXPECT_EQ(lua::ScriptRoutines::RunningCount(state), 0u);
}

TEST_F(ScriptRoutinesTest, EachWaitResumesAtItsPointOfTheFrame) {
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"coroutine.waitforendofframe(); mark('end')", "late,end"},
        {"coroutine.yield(); mark('next')", "next,late"},
        {"coroutine.step(); mark('fixed')", "fixed,late"},
    };
    for (const auto& c : cases) {
        // mark looks up the global log on each call, so replacing the table is enough to start a
        // case with a clean record.
        Eval("log = {}; FixedUpdateBeat:Clear(); coroutine.start(function() " + std::string(c.body) + " end)");
        Frames(1);
        EXPECT_EQ(Log(), c.expected) << c.body;
    }
}

TEST_F(ScriptRoutinesTest, StopEndsARoutine) {
    Eval(R"(
        co = coroutine.start(function() while true do coroutine.yield(); mark("tick") end end)
        self = coroutine.start(function() coroutine.yield(); mark("self"); coroutine.stop(coroutine.running()); coroutine.yield(); mark("never") end)
    )");
    Frames(1);
    Eval("coroutine.stop(co)");
    Frames(3);
    // Frame 1 logs tick, self and late. One routine has stopped itself and the other is stopped
    // from outside, so the next three frames add just late.
    EXPECT_EQ(Log(), "tick,self,late,late,late,late");
    EXPECT_EQ(lua::ScriptRoutines::RunningCount(state), 0u);
}

TEST_F(ScriptRoutinesTest, ErrorEndsOnlyThatRoutine) {
    Eval(R"(
        coroutine.start(function() coroutine.yield(); error("routine broke") end)
        coroutine.start(function() coroutine.yield(); coroutine.yield(); mark("other") end)
    )");
    Frames(2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("routine broke"), std::string::npos);
    EXPECT_NE(errors[0].traceback.find("stack traceback"), std::string::npos);
    // In frame 1 the first routine fails and the second goes on to its next yield, leaving just
    // late. Frame 2 then logs other and late.
    EXPECT_EQ(Log(), "late,other,late");
}

TEST_F(ScriptRoutinesTest, WaitingOutsideAStartedRoutineIsAnError) {
    // This code runs directly in DoString, not in a routine, so there is nothing to suspend.
    EXPECT_FALSE(state.DoString("coroutine.wait(1)"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("coroutine.wait must be called inside a routine"), std::string::npos);
    EXPECT_FALSE(state.DoString("coroutine.start(5)"));
}

TEST_F(ScriptRoutinesTest, ClosingTheStateCancelsPendingWaits) {
    // The two routines wait in different ways, one on time and one on a fixed step, so closing has
    // to cancel both kinds.
    Eval("coroutine.start(function() coroutine.wait(0.01); mark('late wake') end)");
    Eval("coroutine.start(function() coroutine.step() end)");
    EXPECT_EQ(lua::ScriptRoutines::RunningCount(state), 2u);
    state.Close();
    Frames(3);  // nothing left to resume; no crash, no error
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptRoutinesTest, DestroyingTheHostStopsItsRoutines) {
    Eval("coroutine.start(function() while true do coroutine.yield(); mark('tick') end end)");
    Frames(1);
    engine::Object::Destroy(object);  // takes effect at the end of the next frame
    Frames(3);
    // One tick comes from the frame before Destroy and one from the frame in which it takes
    // effect. The two frames after that add none.
    EXPECT_EQ(Eval("local n = 0; for _, s in ipairs(log) do if s == 'tick' then n = n + 1 end end; return n"), Value(2));
    // The state is still open here; starting fails because the host object is gone.
    EXPECT_FALSE(state.DoString("coroutine.start(function() end)"));
    EXPECT_NE(errors.back().message.find("host behaviour is gone"), std::string::npos);
}

}  // namespace
