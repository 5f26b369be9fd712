/*
 * Checks native handles to Lua functions: calling them, comparing them, releasing them, and using
 * them after their state has gone. A handle comes from looking up a global by name, and from then
 * on is tied to that function and that opening of the state, not to the name. Call reports a
 * script error through the state's hook and gives null, while CallRaising throws it to the caller.
 * Several tests also check that the Lua stack is empty afterwards.
 */
#include <gtest/gtest.h>

#include "platform/engine/ScriptCallError.h"
#include "platform/lua/FunctionRef.h"
#include "platform/lua/tests/LuaFixture.h"

namespace {

using engine::Value;

class FunctionRefTest : public LuaFixture {
protected:
    std::shared_ptr<lua::FunctionRef> Ref(const char* name) { return state.GetFunction(name); }
};

TEST_F(FunctionRefTest, CallsWithArgumentsAndResults) {
    Eval("function pair(a, b) calls = (calls or 0) + 1; return b, a end");
    auto ref = Ref("pair");
    ASSERT_TRUE(ref && ref->IsValid());
    engine::ValueArray results;
    ASSERT_TRUE(ref->CallResults({1, "x"}, results));
    // The script returns its arguments swapped, so {1, "x"} comes back as {"x", 1}. Call keeps
    // just the first result, so {1, 2} gives 2.
    EXPECT_EQ(results, (engine::ValueArray{"x", 1}));
    EXPECT_EQ(ref->Call({1, 2}), Value(2));
    EXPECT_EQ(Eval("return calls"), Value(2));
    EXPECT_EQ(Ref("nothing"), nullptr);
}

// CallRaising hands a script error to its native caller instead of reporting it.
TEST_F(FunctionRefTest, CallRaisingThrowsTheScriptErrorWithoutReportingIt) {
    Eval("function fails() local function inner() error('bad handler') end inner() end\n"
         "function fine() return 7 end");
    try {
        Ref("fails")->CallRaising({});
        ADD_FAILURE() << "the error must reach the caller";
    } catch (const engine::ScriptCallError& e) {
        EXPECT_NE(std::string(e.what()).find("bad handler"), std::string::npos) << e.what();
        // Finding inner here requires the traceback to be taken while the failing frames are still
        // on the Lua stack.
        EXPECT_NE(e.traceback().find("inner"), std::string::npos) << e.traceback();
    }
    EXPECT_TRUE(errors.empty()) << "left to the caller, not reported";
    EXPECT_EQ(lua_gettop(state.L()), 0);
    EXPECT_EQ(Ref("fine")->CallRaising({}), Value(7));
    EXPECT_TRUE(Ref("fails")->Call({}).IsNull());  // the ordinary call still reports and returns null
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(FunctionRefTest, StaleAfterCloseAndAfterReopen) {
    Eval("function f() hit = true end");
    auto ref = Ref("f");
    state.Close();
    EXPECT_FALSE(ref->IsValid());
    EXPECT_TRUE(ref->Call({}).IsNull());
    ASSERT_TRUE(state.Open());
    // The name f exists again, but the old handle must not pick up the new function; hit staying
    // nil proves it was not run.
    Eval("function f() hit = true end");
    EXPECT_FALSE(ref->IsValid());
    EXPECT_TRUE(ref->Call({}).IsNull());
    EXPECT_EQ(Eval("return hit"), Value());
    // Pushing a stale handle returns false and puts nothing on the stack, so the caller has
    // nothing to pop.
    EXPECT_FALSE(ref->Push(state.L()));
    EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST(FunctionRefLifetime, OutlivesItsState) {
    std::shared_ptr<lua::FunctionRef> ref;
    {
        // The inner scope destroys the state while ref is still held, so the later calls and the
        // reset happen with no Lua state behind them.
        lua::State state;
        ASSERT_TRUE(state.Open());
        ASSERT_TRUE(state.DoString("function f() return 1 end"));
        ref = state.GetFunction("f");
        EXPECT_EQ(ref->Call({}), Value(1));
    }
    EXPECT_FALSE(ref->IsValid());
    EXPECT_TRUE(ref->Call({}).IsNull());
    ref.reset();
}

TEST_F(FunctionRefTest, EqualsComparesTheWrappedFunction) {
    // a and b have identical bodies but are distinct closures, while alias names the same function
    // as a. Equality therefore follows the function's identity, not its code or the handle object.
    Eval("function a() end; function b() end; alias = a");
    auto a1 = Ref("a"), a2 = Ref("alias"), b = Ref("b");
    EXPECT_TRUE(a1->Equals(*a2));
    EXPECT_FALSE(a1->Equals(*b));
    auto native = engine::MakeCallable([](const engine::ValueArray&) { return Value(); });
    EXPECT_FALSE(a1->Equals(*native));
    state.Close();
    // Once the state is closed there are no functions left to compare, so a handle equals just
    // itself.
    EXPECT_FALSE(a1->Equals(*a2));
    EXPECT_TRUE(a1->Equals(*a1));
}

TEST_F(FunctionRefTest, ErrorsInsideTheCallAreReported) {
    Eval("function bad() error('inside ref') end");
    auto ref = Ref("bad");
    EXPECT_TRUE(ref->Call({}).IsNull());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("inside ref"), std::string::npos);
    EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST_F(FunctionRefTest, ReleasedReferenceIsInertAndFreesItsSlot) {
    Eval("function f() return 1 end");
    auto ref = Ref("f");
    ref->Release();
    EXPECT_FALSE(ref->IsValid());
    EXPECT_TRUE(ref->Call({}).IsNull());
    // Many short-lived references leave the registry as small as before.
    state.Collect();
    size_t before = state.MemoryBytes();
    // Each temporary handle dies at the end of its statement. Even at 8 bytes a slot, 10000 leaked
    // slots would take 80000 bytes, above the 65536 allowed.
    for (int i = 0; i < 10000; ++i) Ref("f");
    state.Collect();
    EXPECT_LT(state.MemoryBytes(), before + 64 * 1024);
}

}  // namespace
