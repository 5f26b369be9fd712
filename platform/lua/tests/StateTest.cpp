/*
 * Checks the Lua state as native code uses it: running text and files, calling functions by dotted
 * name, reporting errors, closing and reopening, and the built-in frame events. Most tests define
 * globals through Eval and then reach them from C++. Failures come back as null or false plus an
 * entry in errors, and stack-height checks guard against values left behind. Names are resolved
 * against the current globals, so tests often change a global between two calls of the same name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/lua/tests/LuaFixture.h"

namespace {

using engine::Value;

class StateTest : public LuaFixture {};

TEST_F(StateTest, CallFunctionResolvesDottedNamesOnEveryCall) {
    // Proxy holds no key of its own; Get exists just through __index, so finding it requires a
    // lookup that honours metatables.
    Eval(R"(
        Game = { Initialize = function(a, b) return (a or 0) + (b or 0) end, Sub = { Deep = { f = function() return "deep" end } } }
        Plain = function() return "plain" end
        Number = 5
        Proxy = setmetatable({}, { __index = function(_, k) if k == "Get" then return function() return "meta" end end end })
    )");
    // Initialize without arguments gives 0 + 0. A missing step, a step through a number or a
    // function, and a final value that can't be called all give null without reporting an error.
    struct Case {
        const char* name;
        Value expected;
    } cases[] = {
        {"Game.Initialize", Value(0)},
        {"Game.Sub.Deep.f", Value("deep")},
        {"Plain", Value("plain")},
        {"Proxy.Get", Value("meta")},
        {"Missing", Value()},
        {"Game.Missing", Value()},
        {"Missing.Deeper.f", Value()},
        {"Number", Value()},
        {"Number.x", Value()},
        {"Game.Initialize.x", Value()},
        {"", Value()},
    };
    for (const auto& c : cases) EXPECT_EQ(state.CallFunction(c.name), c.expected) << c.name;
    EXPECT_EQ(state.CallFunction("Game.Initialize", {2, 3}), Value(5));
    // The same name was called a moment ago, so this fails if the earlier function were kept and
    // reused.
    Eval("Game.Initialize = function() return 'replaced' end");
    EXPECT_EQ(state.CallFunction("Game.Initialize"), Value("replaced"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(StateTest, CallFunctionFollowsTablesAndMetatablesChangedAfterEarlierCalls) {
    Eval("Lazy = { f = function() return 'plain' end }");
    EXPECT_EQ(state.CallFunction("Lazy.f"), Value("plain"));
    // Lazy is now a different table whose f is inherited, so neither the old table nor the old
    // function may be used.
    Eval("Lazy = setmetatable({}, { __index = { f = function() return 'inherited' end } })");
    EXPECT_EQ(state.CallFunction("Lazy.f"), Value("inherited"));
    Eval("Lazy = nil");
    EXPECT_TRUE(state.CallFunction("Lazy.f").IsNull());
    EXPECT_TRUE(state.CallFunction("Ghost.f").IsNull());
    // Ghost.f was just looked up and not found. The new metatable on _G makes it resolvable, so an
    // earlier miss must not be remembered as final.
    Eval("setmetatable(_G, { __index = function(_, k) if k == 'Ghost' then return { f = function() return 'ghost' end } end end })");
    EXPECT_EQ(state.CallFunction("Ghost.f"), Value("ghost"));
    // A path of 18 names checks that depth is not cut short. Stopping early at a.b.c finds a
    // table, which gives null.
    Eval("a = { b = { c = { d = { e = { f = { g = { h = { i = { j = { k = { l = { m = { n = { o = { p = { q = { "
         "r = function() return 'far' end } } } } } } } } } } } } } } } } }");
    EXPECT_EQ(state.CallFunction("a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r"), Value("far"));
    EXPECT_EQ(state.CallFunction("a.b.c"), Value());
    EXPECT_EQ(lua_gettop(state.L()), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(StateTest, CallFunctionWithManyDistinctNamesStaysCorrectAndBounded) {
    Eval("for i = 1, 2000 do _G['f' .. i] = function() return i end end");
    // The second round returns to names last used 2000 calls earlier, so a name that was dropped
    // in between must resolve again, and to its own function.
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 2000; ++i) ASSERT_EQ(state.CallFunction("f" + std::to_string(i)), Value(i)) << i;
    }
    // Registry slots come back when names are forgotten: far fewer than one per name called.
    EXPECT_LT(lua_objlen(state.L(), LUA_REGISTRYINDEX), 1500u);
}

TEST_F(StateTest, NamesCalledBeforeReopeningResolveInTheNewState) {
    Eval("Game = { Initialize = function() return 'first' end }");
    EXPECT_EQ(state.CallFunction("Game.Initialize"), Value("first"));
    // Open is called on a state that is already open and replaces it, so nothing remembered about
    // Game.Initialize from the first state may be used.
    ASSERT_TRUE(state.Open());
    Eval("Other = { Name = 'x' } Game = { Initialize = function() return 'second' end }");
    EXPECT_EQ(state.CallFunction("Game.Initialize"), Value("second"));
}

TEST_F(StateTest, ErrorInsideCallIsReportedWithTracebackAndStateGoesOn) {
    scripts["Logic/Game"] = "Game = {}\nfunction Game.Boom()\n  error('kaboom')\nend\n";
    ASSERT_TRUE(state.DoFile("Logic/Game"));
    EXPECT_TRUE(state.CallFunction("Game.Boom").IsNull());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("Logic/Game:3: kaboom"), std::string::npos) << errors[0].message;
    EXPECT_NE(errors[0].traceback.find("stack traceback"), std::string::npos);
    EXPECT_NE(errors[0].traceback.find("Logic/Game:3"), std::string::npos) << errors[0].traceback;
    EXPECT_EQ(lua_gettop(state.L()), 0);
    EXPECT_EQ(Eval("return 1 + 1"), Value(2));
}

TEST_F(StateTest, LoadErrorsAndNonStringErrorsAreReported) {
    // The first case fails while compiling, before any code runs. An error value that is a table
    // is described by its type unless it has __tostring, whose text is then used.
    struct Case {
        const char* code;
        const char* fragment;
    } cases[] = {
        {"this is not lua", "expected near"},
        {"error({})", "error object is a table value"},
        {"error(setmetatable({}, {__tostring = function() return 'custom' end}))", "custom"},
        {"local t = nil; return t.x", "attempt to index"},
    };
    for (const auto& c : cases) {
        errors.clear();
        EXPECT_FALSE(state.DoString(c.code, "=case"));
        ASSERT_EQ(errors.size(), 1u) << c.code;
        EXPECT_NE(errors[0].message.find(c.fragment), std::string::npos) << errors[0].message;
    }
    EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST_F(StateTest, ErrorHookThatFailsDoesNotLoop) {
    int calls = 0;
    // The hook calls a script function that itself fails. If that second error reached the hook
    // again, the two would call each other without end, so calls must stay at 1.
    state.SetErrorHook([&](const std::string&, const std::string&) {
        ++calls;
        state.CallFunction("__G__TRACKBACK__", {"x"});
    });
    Eval("function __G__TRACKBACK__(msg) error('handler broke') end");
    EXPECT_FALSE(state.DoString("error('first')"));
    EXPECT_EQ(calls, 1);
}

TEST_F(StateTest, DoFileAndRequireGoThroughTheLoader) {
    scripts["Main.lua"] = "function Main() mainRan = true end";
    scripts["Logic/Util"] = "return { twice = function(x) return x * 2 end }";
    // Running the file just defines Main; it has to be called by name afterwards to set mainRan.
    ASSERT_TRUE(state.DoFile("Main.lua"));
    state.CallFunction("Main");
    EXPECT_EQ(Eval("return mainRan"), Value(true));
    EXPECT_EQ(Eval("return require('Logic.Util').twice(21)"), Value(42));
    EXPECT_EQ(Eval("return require('Logic.Util') == require('Logic.Util')"), Value(true));
    // require turns the dots of a module name into slashes before asking the loader. Three require
    // calls lead to one request, because Lua keeps the first result.
    EXPECT_EQ(std::count(requested.begin(), requested.end(), "Logic/Util"), 1);

    EXPECT_FALSE(state.DoFile("Nope"));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().message.find("cannot open Nope"), std::string::npos);
    // Drops the error left by the failed DoFile, so the size check below counts the failed require
    // alone.
    errors.clear();
    EXPECT_FALSE(state.DoString("require('Not.There')"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("Not/There"), std::string::npos) << errors[0].message;
}

TEST_F(StateTest, RequireDoesNotSearchTheFileSystemOrNativeLibraries) {
    // Lua 5.1 normally starts with four searchers: preloaded modules, script files, and two for
    // native libraries.
    EXPECT_EQ(Eval("return #package.loaders"), Value(2));
}

TEST_F(StateTest, PrintGoesToThePrintHook) {
    Eval("print('a', 1, nil, true)");
    ASSERT_EQ(printed.size(), 1u);
    // Arguments are converted to text and joined by tabs, with nil keeping its place and no
    // newline at the end.
    EXPECT_EQ(printed[0], "a\t1\tnil\ttrue");
}

TEST_F(StateTest, ClosedStateDoesNothing) {
    Eval("function f() called = true end");
    state.Close();
    EXPECT_FALSE(state.IsOpen());
    // Each call on a closed state gives its empty answer, null or false, without reporting an
    // error, so callers needn't check IsOpen first.
    EXPECT_TRUE(state.CallFunction("f").IsNull());
    EXPECT_FALSE(state.DoString("x = 1"));
    EXPECT_EQ(state.GetFunction("f"), nullptr);
    state.Collect();
    EXPECT_TRUE(errors.empty());
}

TEST_F(StateTest, ReopenStartsANewGeneration) {
    uint64_t first = state.generation();
    Eval("x = 1");
    ASSERT_TRUE(state.Open());
    // Just the difference is checked, so the numbers themselves carry no promise. The lost global
    // x shows that reopening starts from empty globals.
    EXPECT_NE(state.generation(), first);
    EXPECT_EQ(Eval("return x"), Value());
}

TEST_F(StateTest, ScriptClosingItsOwnStateIsDeferredUntilTheCallReturns) {
    // The callback runs while Run is still on the Lua stack. Freeing the state there would make
    // the call return into freed memory, so Close has to wait; getting 'after' back shows that Run
    // finished first.
    state.Push(Value(engine::MakeCallable([this](const engine::ValueArray&) {
        state.Close();
        return Value();
    })));
    lua_setglobal(state.L(), "closeState");
    Eval("function Run() closeState(); return 'after' end");
    EXPECT_EQ(state.CallFunction("Run"), Value("after"));
    EXPECT_FALSE(state.IsOpen());
}

TEST_F(StateTest, FrameEventsCallListenersAndSurviveFailingOnes) {
    // The first dispatch logs obj1 and plain1 with bad failing in between. Once plain is removed,
    // the second logs obj2 and bad fails again, hence two errors. An object given to Add is passed
    // as the first argument, ahead of dt.
    Eval(R"(
        log = {}
        local obj = { name = "obj" }
        function obj.Update(self, dt) log[#log + 1] = self.name .. dt end
        local function bad() error("bad listener") end
        local function plain(dt) log[#log + 1] = "plain" .. dt end
        UpdateBeat:Add(obj.Update, obj)
        UpdateBeat:Add(bad)
        UpdateBeat:AddListener(plain)
        UpdateBeat:Add(plain)  -- once only
        UpdateBeat(1)
        UpdateBeat:Remove(plain)
        UpdateBeat(2)
    )");
    EXPECT_EQ(Eval("return table.concat(log, ',')"), Value("obj1,plain1,obj2"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].message.find("bad listener"), std::string::npos);
    EXPECT_NE(errors[0].traceback.find("stack traceback"), std::string::npos);
    EXPECT_EQ(Eval("return LateUpdateBeat:Count() + FixedUpdateBeat:Count()"), Value(0));
}

TEST_F(StateTest, ListenerRemovedDuringDispatchIsNotCalledAgain) {
    // a removes b before its turn, so b never runs. The listener that c adds is not called in the
    // same dispatch but in the next one, giving a,c and then a,c,new. b is declared ahead of a so
    // that a's closure can refer to it.
    Eval(R"(
        log = {}
        local b
        local function a() log[#log + 1] = "a"; UpdateBeat:Remove(b) end
        b = function() log[#log + 1] = "b" end
        local function c() log[#log + 1] = "c"; UpdateBeat:Add(function() log[#log + 1] = "new" end) end
        UpdateBeat:Add(a); UpdateBeat:Add(b); UpdateBeat:Add(c)
        UpdateBeat()
        UpdateBeat()
    )");
    EXPECT_EQ(Eval("return table.concat(log, ',')"), Value("a,c,a,c,new"));
}

TEST_F(StateTest, IsNullIsTrueForNil) {
    EXPECT_EQ(Eval("return IsNull(nil), IsNull(false)"), Value(true));
    EXPECT_EQ(Eval("return IsNull({})"), Value(false));
}

TEST_F(StateTest, CollectRunsFinalizers) {
    // Lua 5.1 ignores __gc on tables, so the finalizer that counts is on the userdata made by
    // newproxy. Setting p to nil removes the local reference before Collect runs.
    Eval("collected = false; setmetatable({}, {__gc = function() end}); local p = newproxy(true); getmetatable(p).__gc = function() collected = true end; p = nil");
    state.Collect();
    EXPECT_EQ(Eval("return collected"), Value(true));
    EXPECT_GT(state.MemoryBytes(), 0u);
}

}  // namespace
