/*
 * Checks how values cross between C++ and Lua in both directions. RoundTrip pushes a value and
 * reads it back, Eval shows what values made by Lua turn into, and CallFunction hands C++ values
 * to Lua functions as arguments. Tests that work on the Lua stack directly pop what they pushed,
 * so later reads at index -1 see the right value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/lua/FunctionRef.h"
#include "platform/lua/ValueCrossing.h"
#include "platform/lua/tests/LuaFixture.h"

namespace {

using engine::Value;
using engine::ValueArray;
using engine::ValueObject;

class ValueCrossingTest : public LuaFixture {
protected:
    // The pop comes after the read, so a loop of round trips leaves the stack at the height it
    // had.
    Value RoundTrip(const Value& v) {
        state.Push(v);
        Value back = state.ToValue(-1);
        lua_pop(state.L(), 1);
        return back;
    }
};

ValueObject Obj(std::initializer_list<std::pair<const char*, Value>> members) {
    ValueObject o;
    for (const auto& [k, v] : members) o.Set(k, v);
    return o;
}

TEST_F(ValueCrossingTest, ValuesRoundTripUnchanged) {
    // The Bytes case passes its length because a string built from the bare literal would end at
    // the embedded zero byte. 1 << 52 is a large integer that a double still holds exactly.
    const Value cases[] = {
        Value(),
        Value(true),
        Value(false),
        Value(int64_t{-42}),
        Value(int64_t{1} << 52),
        Value(2.5),
        Value(-1e300),
        Value("text ü"),
        Value(""),
        Value(engine::Bytes{std::string("\xff\x00\x01", 3)}),
        Value(ValueArray{1, "two", ValueArray{3.5}}),
        Value(Obj({{"nested", Obj({{"b", ValueArray{true}}})}})),
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundTrip(c), c) << c.TypeName();
    }
}

// Lua does not define the order in which a table is traversed, so members are looked up by key.
// The size check catches extra members, which the loop over the original would not notice.
TEST_F(ValueCrossingTest, ObjectsKeepEveryMemberButNotTheirOrder) {
    ValueObject object = Obj({{"z", 1}, {"a", "two"}, {"m", ValueArray{3}}, {"k", Obj({{"x", false}})}});
    Value back = RoundTrip(Value(object));
    ASSERT_TRUE(back.IsObject());
    EXPECT_EQ(back.AsObject().Size(), object.Size());
    for (const auto& [key, value] : object) EXPECT_EQ(back[key], value) << key;
}

// Keys 1 to n without a gap make an array; a gap or another kind of key makes an object with the
// keys as text, so {1, nil, 3} gives "1" and "3". An empty table counts as an object, and a member
// whose key is a table is dropped. 2^63 is one past the int64_t range, so a double is expected.
TEST_F(ValueCrossingTest, LuaValuesBecomeTheDocumentedTypes) {
    struct Case {
        // Backslashes are doubled so that Lua decodes the escape, not the C++ compiler.
        const char* code;
        Value expected;
    } cases[] = {
        {"return nil", Value()},
        {"return 3", Value(3)},
        {"return 3.0", Value(3)},
        {"return -0.5", Value(-0.5)},
        {"return 1/0", Value(HUGE_VAL)},
        {"return 2^63", Value(9.2233720368547758e18)},
        {"return 'abc'", Value("abc")},
        {"return 'a\\0b'", Value(engine::Bytes{std::string("a\0b", 3)})},
        {"return '\\192\\128'", Value(engine::Bytes{"\xC0\x80"})},  // overlong encoding
        {"return '\\237\\160\\128'", Value(engine::Bytes{"\xED\xA0\x80"})},  // surrogate
        {"return '\\226\\130'", Value(engine::Bytes{"\xE2\x82"})},  // truncated sequence
        {"return '\\240\\159\\152\\128'", Value("\xF0\x9F\x98\x80")},
        {"return {}", Value(ValueObject())},
        {"return {10, 20}", Value(ValueArray{10, 20})},
        {"return {1, nil, 3}", Value(Obj({{"1", 1}, {"3", 3}}))},
        {"return {[2] = 'x'}", Value(Obj({{"2", "x"}}))},
        {"return {[1.5] = 1}", Value(Obj({{"1.5", 1}}))},
        {"return {[true] = 1}", Value(Obj({{"true", 1}}))},
        {"return {[{}] = 1}", Value(ValueObject())},
        {"return {x = {1}}", Value(Obj({{"x", ValueArray{1}}}))},
        {"return coroutine.create(function() end)", Value()},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.code), c.expected) << c.code;
}

TEST_F(ValueCrossingTest, MixedTableKeepsEveryConvertibleKey) {
    Value v = Eval("return {1, 2, x = 'y'}");
    ASSERT_TRUE(v.IsObject());
    EXPECT_EQ(v.AsObject().Size(), 3u);
    // One text key turns the whole table into an object, so the first array element is found under
    // "1".
    EXPECT_EQ(v["1"], Value(1));
    EXPECT_EQ(v["x"], Value("y"));
}

TEST_F(ValueCrossingTest, CyclesAndDeepNestingStopSafely) {
    // A table met again inside itself becomes null at that place, and the list keeps its one slot.
    Value cyclic = Eval("local t = {name = 'root'}; t.self = t; t.list = {t}; return t");
    EXPECT_EQ(cyclic["name"], Value("root"));
    EXPECT_TRUE(cyclic["self"].IsNull());
    EXPECT_EQ(cyclic["list"], Value(ValueArray{Value()}));

    // The chain has 501 tables, so it must run past MAX_DEPTH for the count to show the limit. The
    // outermost table counts as level one.
    Value deep = Eval("local t = {}; local c = t; for i = 1, 500 do c.n = {}; c = c.n end; return t");
    int depth = 0;
    const Value* at = &deep;
    while (at->IsObject()) {
        at = &(*at)["n"];
        ++depth;
    }
    EXPECT_EQ(depth, lua::ValueCrossing::MAX_DEPTH);

    // Repetition without a cycle must be converted twice; a check that remembered each table it
    // had seen would lose the second copy.
    Value shared = Eval("local s = {1}; return {s, s}");
    EXPECT_EQ(shared, Value(ValueArray{ValueArray{1}, ValueArray{1}}));
}

TEST_F(ValueCrossingTest, LuaFunctionsCrossAsReferencesAndComeBackAsThemselves) {
    Eval("function add(a, b) return a + b end");
    lua_getglobal(state.L(), "add");
    Value fn = state.ToValue(-1);
    lua_pop(state.L(), 1);
    ASSERT_TRUE(fn.IsFunction());
    EXPECT_NE(dynamic_cast<lua::FunctionRef*>(fn.AsFunction().get()), nullptr);
    EXPECT_EQ(fn.AsFunction()->Call({2, 3}), Value(5));
    EXPECT_EQ(state.CallFunction("rawequal", {fn, Value()}), Value(false));
    // Comparing with the global by identity shows that the original function comes back, not a
    // wrapper that merely behaves like it.
    Eval("function same(f) return f == add end");
    EXPECT_EQ(state.CallFunction("same", {fn}), Value(true));
}

TEST_F(ValueCrossingTest, NativeCallablesAreCallableFromLua) {
    ValueArray seen;
    auto native = engine::MakeCallable([&](const ValueArray& args) {
        seen = args;
        return Value("native");
    });
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // as void.
    auto thrower = engine::MakeCallable([](const ValueArray&) -> Value { throw std::runtime_error("native failure"); });
    Eval("function call(f, ...) return f(...) end");
    EXPECT_EQ(state.CallFunction("call", {native, 1, "x", ValueArray{true}}), Value("native"));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(seen, (ValueArray{1, "x", ValueArray{true}}));
    // The exception has to arrive as an ordinary Lua error that pcall can catch, with the message
    // text unchanged.
    Eval("function guarded(f) local ok, err = pcall(f); return tostring(ok) .. ':' .. tostring(err) end");
    EXPECT_EQ(state.CallFunction("guarded", {thrower}), Value("false:native failure"));
}

TEST_F(ValueCrossingTest, UnboundObjectRefsRoundTripOpaquely) {
    auto payload = std::make_shared<int>(7);
    Value ref = Value::FromObject(payload);
    Value back = RoundTrip(ref);
    ASSERT_TRUE(back.IsRef());
    // This compares the pointers, so a copy holding the same 7 would fail.
    EXPECT_EQ(back.AsRef().As<int>(), payload);
    EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST_F(ValueCrossingTest, Utf8Validation) {
    struct Case {
        // A std::string can carry an embedded zero byte, which the last case needs: a zero byte
        // makes a string count as not text.
        std::string text;
        bool valid;
    } cases[] = {
        {"", true}, {"plain", true}, {"\xC3\xA9", true}, {"\xE2\x82\xAC", true}, {"\xF4\x8F\xBF\xBF", true},
        {"\xF4\x90\x80\x80", false}, {"\xC3", false}, {"\x80", false}, {"\xC1\xBF", false}, {"\xE0\x80\x80", false},
        {std::string("a\0", 2), false},
    };
    for (const auto& c : cases) EXPECT_EQ(lua::ValueCrossing::IsUtf8Text(c.text), c.valid) << c.text;
}

}  // namespace
