// The Lua bridge against the same operations written directly on the Lua C API, in one run:
// a by-name call (the raw side resolves the same dotted name each time too, since scripts may
// replace the function), a bound static function called from Lua, a bound method called on an
// object (on a class without and with properties), and creating a bound object. Both sides check their arguments and report errors
// through a traceback handler. Compare each *_Bridge with its *_Raw. The bridge side binds its
// classes from their descriptions (lua::BindDescribed), as every class of the framework is.

#include <benchmark/benchmark.h>

#include <memory>
#include <new>

#include "platform/lua/Binder.h"
#include "platform/lua/LuaDescriber.h"
#include "platform/lua/State.h"

namespace {

constexpr int LOOP = 1000;

struct Counter {
    double total = 0;
    double Add(double v) {
        total += v;
        return total;
    }
    static void Describe(auto& d) {
        d.Class("Bench.Counter", "a running total");
        d.Factory("a new counter", [] { return std::make_shared<Counter>(); });
        d.Method("Add", "adds to the total and returns it", &Counter::Add);
    }
};

struct Gauge : Counter {
    static void Describe(auto& d) {
        d.Class("Bench.Gauge", "a running total with a readable field");
        d.Factory("a new gauge", [] { return std::make_shared<Gauge>(); });
        d.Method("Add", "adds to the total and returns it", &Gauge::Add);
        d.ReadOnly("total", "the total", &Gauge::total);
    }
};

struct Vec {
    Vec(double x_, double y_) : x(x_), y(y_) {}
    double x, y;
    static void Describe(auto& d) {
        d.Class("Bench.Vec", "a pair of numbers");
        d.Factory("a new pair", [](double x, double y) { return std::make_shared<Vec>(x, y); });
    }
};

double Add(double a, double b) { return a + b; }

struct BenchUtil {
    static void Describe(auto& d) {
        d.Class("Bench.Util", "static functions");
        d.StaticFunction("Add", "the sum of two numbers", &Add);
    }
};

// Raw C API versions -------------------------------------------------------------------

int RawAdd(lua_State* L) {
    double a = luaL_checknumber(L, 1);
    double b = luaL_checknumber(L, 2);
    lua_pushnumber(L, a + b);
    return 1;
}

const char* const RAW_COUNTER = "bench.RawCounter";
const char* const RAW_VEC = "bench.RawVec";

int RawCounterAdd(lua_State* L) {
    auto* p = static_cast<std::shared_ptr<Counter>*>(luaL_checkudata(L, 1, RAW_COUNTER));
    double v = luaL_checknumber(L, 2);
    lua_pushnumber(L, (*p)->Add(v));
    return 1;
}

template <class T>
int RawGc(lua_State* L) {
    static_cast<std::shared_ptr<T>*>(lua_touserdata(L, 1))->~shared_ptr<T>();
    return 0;
}

int RawVecNew(lua_State* L) {
    double x = luaL_checknumber(L, 1);
    double y = luaL_checknumber(L, 2);
    void* mem = lua_newuserdata(L, sizeof(std::shared_ptr<Vec>));
    new (mem) std::shared_ptr<Vec>(std::make_shared<Vec>(x, y));
    luaL_getmetatable(L, RAW_VEC);
    lua_setmetatable(L, -2);
    return 1;
}

void RegisterRaw(lua_State* L) {
    lua_newtable(L);
    lua_pushcfunction(L, &RawAdd);
    lua_setfield(L, -2, "Add");
    lua_pushcfunction(L, &RawVecNew);
    lua_setfield(L, -2, "NewVec");
    lua_setglobal(L, "Raw");

    luaL_newmetatable(L, RAW_COUNTER);
    lua_pushcfunction(L, &RawGc<Counter>);
    lua_setfield(L, -2, "__gc");
    lua_newtable(L);
    lua_pushcfunction(L, &RawCounterAdd);
    lua_setfield(L, -2, "Add");
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    luaL_newmetatable(L, RAW_VEC);
    lua_pushcfunction(L, &RawGc<Vec>);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);

    void* mem = lua_newuserdata(L, sizeof(std::shared_ptr<Counter>));
    new (mem) std::shared_ptr<Counter>(std::make_shared<Counter>());
    luaL_getmetatable(L, RAW_COUNTER);
    lua_setmetatable(L, -2);
    lua_setglobal(L, "rawCounter");
}

int Traceback(lua_State* L) {
    luaL_traceback(L, L, lua_tostring(L, 1), 1);
    return 1;
}

class Fixture {
public:
    Fixture() {
        state.Open();
        lua::BindDescribed<Counter>(state);
        lua::BindDescribed<Gauge>(state);
        lua::BindDescribed<Vec>(state);
        lua::BindDescribed<BenchUtil>(state);
        L = state.L();
        RegisterRaw(L);
        lua_pushcfunction(L, &Traceback);
        tracebackRef = luaL_ref(L, LUA_REGISTRYINDEX);
        state.DoString(R"(
            Game = { Initialize = function() end }
            counter = Counter.New()
            gauge = Gauge.New()
            local n = ...
            function BoundStatic() local s = 0 for i = 1, 1000 do s = Util.Add(s, i) end return s end
            function RawStatic() local s = 0 for i = 1, 1000 do s = Raw.Add(s, i) end return s end
            function BoundMethod() local c = counter for i = 1, 1000 do c:Add(1) end end
            function BoundMethodWithProperties() local c = gauge for i = 1, 1000 do c:Add(1) end end
            function RawMethod() local c = rawCounter for i = 1, 1000 do c:Add(1) end end
            function BoundCreate() local New = Vec.New for i = 1, 1000 do local v = New(i, 2) end end
            function RawCreate() local New = Raw.NewVec for i = 1, 1000 do local v = New(i, 2) end end
        )");
    }

    // Calls a global Lua function under a traceback handler, as both sides of a loop do.
    void RunGlobal(const char* name) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, tracebackRef);
        lua_getglobal(L, name);
        lua_pcall(L, 0, 0, -2);
        lua_pop(L, 1);
    }

    lua::State state;
    lua_State* L = nullptr;
    int tracebackRef = LUA_NOREF;
};

Fixture& F() {
    static Fixture* fixture = new Fixture();
    return *fixture;
}

void BM_CallByName_Bridge(benchmark::State& s) {
    auto& f = F();
    for (auto _ : s) benchmark::DoNotOptimize(f.state.CallFunction("Game.Initialize"));
}
BENCHMARK(BM_CallByName_Bridge);

void BM_CallByName_Raw(benchmark::State& s) {
    lua_State* L = F().L;
    int tb = F().tracebackRef;
    // What the bridge has to do as well: survive a missing table, check the outcome of the
    // call and look at its first result.
    for (auto _ : s) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, tb);
        lua_getglobal(L, "Game");
        if (lua_istable(L, -1)) {
            lua_getfield(L, -1, "Initialize");
            if (lua_isfunction(L, -1) && lua_pcall(L, 0, 1, -3) == 0) benchmark::DoNotOptimize(lua_type(L, -1));
        }
        lua_settop(L, 0);
    }
}
BENCHMARK(BM_CallByName_Raw);

#define LOOP_BENCH(name, fn)                                                  \
    void name(benchmark::State& s) {                                          \
        auto& f = F();                                                        \
        for (auto _ : s) f.RunGlobal(fn);                                     \
        s.SetItemsProcessed(static_cast<int64_t>(s.iterations()) * LOOP);     \
    }                                                                         \
    BENCHMARK(name)

LOOP_BENCH(BM_StaticCall_Bridge, "BoundStatic");
LOOP_BENCH(BM_StaticCall_Raw, "RawStatic");
LOOP_BENCH(BM_MethodCall_Bridge, "BoundMethod");
LOOP_BENCH(BM_MethodCall_Raw, "RawMethod");
// The same method on a class that also has properties: __index is then a function.
LOOP_BENCH(BM_MethodCallPropertyClass_Bridge, "BoundMethodWithProperties");
LOOP_BENCH(BM_CreateObject_Bridge, "BoundCreate");
LOOP_BENCH(BM_CreateObject_Raw, "RawCreate");

}  // namespace

BENCHMARK_MAIN();
