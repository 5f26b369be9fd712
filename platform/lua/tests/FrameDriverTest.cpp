/*
 * Steps engine frames and checks which Lua listeners the driver reaches, in what order, and what
 * happens when one fails. Scripts add listeners to global event objects, Frames advances the
 * engine, and the results come back through the script's log table or the captured errors.
 */
#include <gtest/gtest.h>

#include "platform/lua/tests/RoutineFixture.h"

namespace {

using engine::Value;

class FrameDriverTest : public RoutineFixture {};

TEST_F(FrameDriverTest, RaisesTheThreeFrameEventsInFrameOrder) {
    Eval(R"(
        log = {}
        FixedUpdateBeat:Add(function(dt) log[#log + 1] = "fixed" .. dt end)
        UpdateBeat:Add(function(dt, udt) log[#log + 1] = "update" .. dt end)
        LateUpdateBeat:Add(function() log[#log + 1] = "late" end)
    )");
    Frames(2);
    EXPECT_EQ(Log(), "fixed0.02,update0.02,late,fixed0.02,update0.02,late");
}

TEST_F(FrameDriverTest, FailingListenerIsReportedAndFramesGoOn) {
    Eval(R"(
        log = {}
        UpdateBeat:Add(function() error("update failed") end)
        UpdateBeat:Add(function() log[#log + 1] = "ok" end)
    )");
    // One raise in each of two frames gives two errors, and the second listener still runs both
    // times.
    Frames(2);
    EXPECT_EQ(Log(), "ok,ok");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].message.find("update failed"), std::string::npos);
}

TEST_F(FrameDriverTest, ReplacedOrMissingEventsAreSkipped) {
    // A nil event is passed over silently, but 5 is not nil, so it is called and fails.
    Eval("UpdateBeat = nil; LateUpdateBeat = 5");
    Frames(1);
    ASSERT_EQ(errors.size(), 1u);  // calling a number is a script error, reported once per frame
    EXPECT_NE(errors[0].message.find("attempt to call"), std::string::npos);
}

TEST_F(FrameDriverTest, DoesNothingOnceItsStateClosedOrReopened) {
    Eval("UpdateBeat:Add(function() hits = (hits or 0) + 1 end)");
    Frames(1);
    state.Close();
    EXPECT_FALSE(driver->HasLiveState());
    Frames(1);
    // Reopening does not revive the driver's link: the raising listener would otherwise leave an
    // entry in errors.
    ASSERT_TRUE(state.Open());
    Eval("UpdateBeat:Add(function() error('must not run') end)");
    Frames(1);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
