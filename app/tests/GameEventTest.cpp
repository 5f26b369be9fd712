/*
 * Pins the order in which GameEvent calls its handlers, including changes made while a dispatch is
 * running. Bus wraps one GameEvent and records each call as a letter in trace, so a scripted case
 * is judged by comparing one string. DispatchEvent calls the handlers at once, while
 * DispatchAsyncEvent puts them in a queue that UpdateEvent drains. The last test covers
 * GlobalEvent, a shared bus, and therefore clears it at both ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "app/GameEvent.h"
#include "app/GlobalEvent.h"
#include "app/tests/CoreTestFixture.h"

using GameLogic::GameEvent;
using GameLogic::GameEventHandler;

namespace {

// Named handlers that append their name to a shared trace; a script can give each one an
// extra action run after it records itself.
class Bus {
public:
    // Returns the same callable for the same name, because RemoveEvent and the duplicate check
    // must be given the handler that was added; a new callable each time would not match it.
    GameEventHandler Handler(const std::string& name) {
        auto& slot = handlers_[name];
        if (!slot) {
            // Captures this, so a Bus must stay in place and exist for as long as its handlers can
            // be called.
            slot = engine::MakeCallable([this, name](const engine::ValueArray& args) {
                trace += name;
                // The dispatch arguments arrive as one array in args[0]; its first element is
                // added to the trace, so x gives Ax.
                if (!args.empty() && !args[0].AsArray().empty()) trace += args[0].AsArray()[0].AsString();
                // Runs after the name is recorded, so a handler that throws or removes itself
                // still shows in the trace.
                if (auto it = actions.find(name); it != actions.end()) it->second();
                return engine::Value();
            });
        }
        return slot;
    }
    GameEvent bus;
    std::string trace;
    std::map<std::string, std::function<void()>> actions;

private:
    std::map<std::string, GameEventHandler> handlers_;
};

struct DispatchCase {
    const char* name;
    std::function<void(Bus&)> script;
    const char* expected;
};

}  // namespace

class GameEventDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(GameEventDispatch, Trace) {
    Bus b;
    GetParam().script(b);
    EXPECT_EQ(b.trace, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameEventDispatch,
    ::testing::Values(
        DispatchCase{"UseOnceThenPermanent",
                     [](Bus& b) {
                         b.bus.AddEvent("t", b.Handler("A"), true);
                         b.bus.AddEvent("t", b.Handler("B"));
                         b.bus.AddEvent("t", b.Handler("C"));
                         // A was registered for one use and drops out here without making the walk
                         // skip B, unlike the self-removal case below.
                         b.bus.DispatchEvent("t");
                         b.trace += "|";
                         b.bus.DispatchEvent("t");
                     },
                     "ABC|BC"},
        DispatchCase{"SameHandlerTwiceIsOneAndStaysPermanent",
                     [](Bus& b) {
                         b.bus.AddEvent("t", b.Handler("A"));
                         // The duplicate is ignored, flag included, so A is neither called twice
                         // per dispatch nor turned into a one-time handler.
                         b.bus.AddEvent("t", b.Handler("A"), true);
                         b.bus.DispatchEvent("t");
                         b.bus.DispatchEvent("t");
                     },
                     "AA"},
        DispatchCase{"SecondUseOnceIsPermanent",
                     [](Bus& b) {
                         b.bus.AddEvent("t", b.Handler("A"), true);
                         // The flag took effect for A, the first handler of the type; B comes
                         // second and is called all three times.
                         b.bus.AddEvent("t", b.Handler("B"), true);
                         for (int i = 0; i < 3; ++i) b.bus.DispatchEvent("t");
                     },
                     "ABBB"},
        DispatchCase{"HandlerAddedDuringDispatchIsReached",
                     [](Bus& b) {
                         b.actions["A"] = [&b] { b.bus.AddEvent("t", b.Handler("B")); };
                         b.bus.AddEvent("t", b.Handler("A"));
                         b.bus.DispatchEvent("t");
                     },
                     "AB"},
        DispatchCase{"SelfRemovalSkipsTheNextOnThisWalk",
                     [](Bus& b) {
                         // Removing A moves B into its position while the walk goes on to the
                         // next, where C now stands, so B misses this dispatch.
                         b.actions["A"] = [&b] { b.bus.RemoveEvent("t", b.Handler("A")); };
                         b.bus.AddEvent("t", b.Handler("A"));
                         b.bus.AddEvent("t", b.Handler("B"));
                         b.bus.AddEvent("t", b.Handler("C"));
                         b.bus.DispatchEvent("t");
                     },
                     "AC"},
        DispatchCase{"RemovingTheWholeTypeEndsTheWalk",
                     [](Bus& b) {
                         b.actions["A"] = [&b] { b.bus.RemoveEvent("t"); };
                         b.bus.AddEvent("t", b.Handler("A"));
                         b.bus.AddEvent("t", b.Handler("B"));
                         b.bus.DispatchEvent("t");
                     },
                     "A"},
        DispatchCase{"ArgumentsReachEveryHandler",
                     [](Bus& b) {
                         b.bus.AddEvent("t", b.Handler("A"));
                         b.bus.AddEvent("t", b.Handler("B"));
                         b.bus.DispatchEvent("t", {engine::Value("x")});
                     },
                     "AxBx"},
        DispatchCase{"QueueDeliversInOrderAndLaterEntriesWait",
                     [](Bus& b) {
                         // Queued while the queue is being drained, so D waits for the next
                         // UpdateEvent.
                         b.actions["B"] = [&b] { b.bus.DispatchAsyncEvent("u"); };
                         b.bus.AddEvent("t", b.Handler("A"));
                         b.bus.AddEvent("t", b.Handler("B"));
                         b.bus.AddEvent("t", b.Handler("C"));
                         b.bus.AddEvent("u", b.Handler("D"));
                         b.bus.DispatchAsyncEvent("t");
                         b.trace += "|";
                         b.bus.UpdateEvent();
                         b.trace += "|";
                         b.bus.UpdateEvent();
                     },
                     "|ABC|D"},
        DispatchCase{"AsyncUseOnceIsRemovedAtQueueingAndDeliveredOnce",
                     [](Bus& b) {
                         b.bus.AddEvent("t", b.Handler("A"), true);
                         b.bus.AddEvent("t", b.Handler("B"));
                         // Queues A and B and drops A from the list, so the second call queues B
                         // alone and the drain delivers A, B, B.
                         b.bus.DispatchAsyncEvent("t");
                         b.bus.DispatchAsyncEvent("t");
                         b.bus.UpdateEvent();
                     },
                     "ABB"},
        DispatchCase{"RemoveAllLeavesTheQueue",
                     [](Bus& b) {
                         b.bus.AddEvent("t", b.Handler("A"));
                         b.bus.DispatchAsyncEvent("t");
                         // Clears the handler lists but not the queue, so the dispatch below
                         // reaches no handler and UpdateEvent still delivers A.
                         b.bus.RemoveEvent();
                         b.bus.DispatchEvent("t");
                         b.bus.UpdateEvent();
                     },
                     "A"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameEvent, HasEventKeepsAnEmptyListUntilTheTypeIsRemoved) {
    Bus b;
    EXPECT_FALSE(b.bus.HasEvent("t"));
    b.bus.AddEvent("t", b.Handler("A"));
    b.bus.RemoveEvent("t", b.Handler("A"));
    // Removing the last handler keeps the type with an empty list; removing the type itself erases
    // it.
    EXPECT_TRUE(b.bus.HasEvent("t"));
    b.bus.DispatchEvent("t");
    b.bus.DispatchEvent("none");
    EXPECT_EQ(b.trace, "");
    b.bus.RemoveEvent("t");
    EXPECT_FALSE(b.bus.HasEvent("t"));
}

TEST(GameEvent, AThrowingHandlerEndsTheDrainAndLeavesTheRestQueued) {
    Bus b;
    b.actions["B"] = [] { throw std::runtime_error("handler failed"); };
    b.bus.AddEvent("t", b.Handler("A"));
    b.bus.AddEvent("t", b.Handler("B"));
    b.bus.AddEvent("t", b.Handler("C"));
    EXPECT_THROW(b.bus.DispatchEvent("t"), std::runtime_error);
    EXPECT_EQ(b.trace, "AB");
    b.bus.DispatchAsyncEvent("t");
    b.trace.clear();
    EXPECT_THROW(b.bus.UpdateEvent(), std::runtime_error);
    // B left the queue before it threw, so C is the one entry remaining, and the next UpdateEvent
    // adds it to AB.
    EXPECT_EQ(b.bus.QueuedCount(), 1u);
    b.actions.clear();
    b.bus.UpdateEvent();
    EXPECT_EQ(b.trace, "ABC");
}

TEST(GameEvent, DisposedBusIgnoresEverything) {
    Bus b;
    b.bus.AddEvent("t", b.Handler("A"));
    b.bus.DispatchAsyncEvent("t");
    // Drops the waiting delivery as well as the handlers, and the calls that follow are quietly
    // ignored.
    b.bus.Dispose();
    b.bus.AddEvent("t", b.Handler("A"));
    b.bus.DispatchEvent("t");
    b.bus.UpdateEvent();
    EXPECT_EQ(b.trace, "");
    EXPECT_FALSE(b.bus.HasEvent("t"));
}

class GlobalEventTest : public marlin::testing::CoreTest {};

TEST_F(GlobalEventTest, AddLuaEventRefusesANullHandler) {
    // The shared bus can outlive a test, so this one starts without registrations from others.
    GameLogic::GlobalEvent::remove();
    GameLogic::GlobalEvent::AddLuaEvent("login", nullptr);
    EXPECT_FALSE(GameLogic::GlobalEvent::hasEvent("login"));
    EXPECT_EQ(CountLogs(engine::LogType::Error, "AddLuaEvent Failed! Invalid Handler"), 1) << AllLogs();
    Bus b;
    GameLogic::GlobalEvent::AddLuaEvent("login", b.Handler("A"));
    GameLogic::GlobalEvent::DispatchLuaEvent("login");
    GameLogic::GlobalEvent::RemoveLuaEvent("login", b.Handler("A"));
    GameLogic::GlobalEvent::DispatchLuaEvent("login");
    EXPECT_EQ(b.trace, "A");
    // Both accessors must give the same object.
    EXPECT_EQ(&GameLogic::GlobalEvent::inst(), GameLogic::GlobalEvent::Shared().get());
    GameLogic::GlobalEvent::remove();
}
