/*
 * Runs Lua threads as engine coroutines of one host behaviour. Start moves a function onto a new
 * thread and hands it to Drive, which resumes it, awaits what it asked for and resumes it again
 * until it ends. A wait function records its kind on the calling routine and then yields, and
 * Resume reads that record back as the reason for the yield. The Drive frame owns the routine,
 * while the shared RoutineSet holds weak pointers for lookups by thread and for stopping.
 */
#include "platform/lua/ScriptRoutines.h"

#include <new>
#include <optional>
#include <unordered_map>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Object.h"

namespace lua {

namespace {

const char* const ROUTINES_REGISTRY = "marlin.routines";

enum class WaitKind { None, NextFrame, Seconds, FixedStep, EndOfFrame };

struct RoutineSet;

// One started script routine: its Lua thread (by registry reference) and what it waits for.
struct ScriptRoutine {
    std::weak_ptr<StateCore> core;
    uint64_t generation = 0;
    std::weak_ptr<RoutineSet> set;
    const void* key = nullptr;  // identity of the thread, for lookups from inside it
    int threadRef = LUA_NOREF;
    WaitKind pending = WaitKind::None;
    double seconds = 0;
    bool stopped = false;
    std::weak_ptr<engine::Coroutine> engineRoutine;

    ~ScriptRoutine();
    StateCore* LiveCore() const {
        auto c = core.lock();
        return c && c->IsCurrent(generation) ? c.get() : nullptr;
    }
    // Resumes the thread; the wait it asked for, or nullopt when it ended (or cannot run).
    std::optional<WaitKind> Resume(int nargs);
};

struct RoutineSet {
    std::weak_ptr<engine::Behaviour> host;
    std::unordered_map<const void*, std::weak_ptr<ScriptRoutine>> running;

    std::shared_ptr<ScriptRoutine> Find(const void* key) const {
        auto it = running.find(key);
        return it == running.end() ? nullptr : it->second.lock();
    }
    void StopAll() {
        auto host_ = host.lock();
        // Stopping a coroutine can destroy its routine, whose destructor erases from `running`, so
        // the loop walks a copy.
        auto copy = running;
        for (auto& [key, weak] : copy) {
            if (auto routine = weak.lock()) {
                routine->stopped = true;
                if (auto co = routine->engineRoutine.lock(); co && host_) host_->StopCoroutine(co);
            }
        }
    }
};

// Lives in the state as userdata: the set dies with the state.
struct SetHolder {
    std::shared_ptr<RoutineSet> set;
};

ScriptRoutine::~ScriptRoutine() {
    // The entry goes before the reference is released: while the thread is still referenced, no
    // new thread can take its address as a key.
    if (auto s = set.lock()) s->running.erase(key);
    if (StateCore* c = LiveCore()) luaL_unref(c->L(), LUA_REGISTRYINDEX, threadRef);
}

std::optional<WaitKind> ScriptRoutine::Resume(int nargs) {
    if (stopped) return std::nullopt;
    auto strong = core.lock();
    if (!strong || !strong->IsCurrent(generation)) return std::nullopt;
    CallScope scope(*strong);
    lua_State* L = strong->L();
    lua_rawgeti(L, LUA_REGISTRYINDEX, threadRef);
    lua_State* thread = lua_tothread(L, -1);
    lua_pop(L, 1);
    if (!thread) return std::nullopt;
    // Cleared before each resume, so an earlier wait cannot be taken for the reason of a plain
    // coroutine.yield, which then counts as NextFrame.
    pending = WaitKind::None;
    int rc = lua_resume(thread, nargs);
    if (rc == LUA_YIELD) {
        // Yielded values are dropped, so coroutine.yield(5) hands nothing on and the next resume
        // starts from an empty stack.
        lua_settop(thread, 0);
        if (stopped) return std::nullopt;
        return pending == WaitKind::None ? WaitKind::NextFrame : pending;
    }
    if (rc != 0) {
        size_t len = 0;
        const char* msg = lua_tolstring(thread, -1, &len);
        std::string message = msg ? std::string(msg, len) : std::string("(error object is not a string)");
        // lua_resume does not unwind the stack on an error, so the traceback can still be read
        // from the failed thread; the text is built on L.
        luaL_traceback(L, thread, nullptr, 0);
        std::string traceback = lua_tostring(L, -1);
        lua_pop(L, 1);
        strong->ReportError(message, traceback);
    }
    return std::nullopt;
}

engine::Routine Drive(std::shared_ptr<ScriptRoutine> routine, int nargs) {
    int n = nargs;
    while (true) {
        std::optional<WaitKind> wait = routine->Resume(n);
        // The start arguments belong to the first resume; later ones pass nothing, so waits return
        // no values.
        n = 0;
        if (!wait) co_return;
        switch (*wait) {
            case WaitKind::Seconds: co_await engine::WaitForSeconds{routine->seconds}; break;
            case WaitKind::FixedStep: co_await engine::FixedStep{}; break;
            case WaitKind::EndOfFrame: co_await engine::EndOfFrame{}; break;
            default: co_await engine::NextFrame{}; break;
        }
    }
}

RoutineSet& SetOf(lua_State* L) {
    return *static_cast<SetHolder*>(lua_touserdata(L, lua_upvalueindex(1)))->set;
}

int DestroyHolder(lua_State* L) {
    // The holder was built with placement new and Lua frees only its memory, so the shared_ptr has
    // to be released here.
    static_cast<SetHolder*>(lua_touserdata(L, 1))->~SetHolder();
    return 0;
}

// The C++ part of start; pushes the thread (1) or an error message (-1).
int StartImpl(lua_State* L) {
    RoutineSet& set = SetOf(L);
    StateCore* core = StateCore::From(L);
    auto host = set.host.lock();
    if (!core || !engine::IsAlive(host)) {
        lua_pushstring(L, "coroutine.start: the host behaviour is gone");
        return -1;
    }
    // For start(f, a, b) nargs is 2; the stack goes from f a b to thread f a b, and three values
    // then move over, leaving the thread object alone.
    int nargs = lua_gettop(L) - 1;
    lua_State* thread = lua_newthread(L);
    lua_pushvalue(L, -1);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_insert(L, 1);  // the thread object, returned at the end
    lua_xmove(L, thread, nargs + 1);  // the function and its arguments
    auto routine = std::make_shared<ScriptRoutine>();
    routine->core = core->weak_from_this();
    routine->generation = core->generation();
    routine->key = thread;
    routine->threadRef = ref;
    auto setPtr = static_cast<SetHolder*>(lua_touserdata(L, lua_upvalueindex(1)))->set;
    routine->set = setPtr;
    // Entered before the start because the function runs at once, and a wait in that first stretch
    // looks itself up here.
    set.running[thread] = routine;
    std::weak_ptr<ScriptRoutine> weak = routine;
    auto started = host->StartCoroutine(Drive(std::move(routine), nargs));
    // The first run may already have ended the routine, in which case there is no object left to
    // give the handle to.
    if (auto r = weak.lock()) r->engineRoutine = started;
    lua_settop(L, 1);
    return 1;
}

int Start(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    int n = StartImpl(L);
    // The error is raised out here, after StartImpl has returned and destroyed its C++ locals,
    // because lua_error may jump past destructors.
    return n < 0 ? lua_error(L) : n;
}

// Records the wait on the calling routine; false when the caller is not a started routine.
bool RecordWait(lua_State* L, WaitKind kind, double seconds) {
    auto routine = SetOf(L).Find(L);
    if (!routine) return false;
    routine->pending = kind;
    routine->seconds = seconds;
    return true;
}

int YieldFor(lua_State* L, WaitKind kind, double seconds, const char* name) {
    // RecordWait drops its shared_ptr before returning, so none is alive when the error or yield
    // leaves this function. The lookup is by the calling thread, so a thread made with
    // coroutine.create inside a routine is refused.
    if (!RecordWait(L, kind, seconds)) {
        return luaL_error(L, "coroutine.%s must be called inside a routine started with coroutine.start", name);
    }
    return lua_yield(L, 0);
}

int Wait(lua_State* L) { return YieldFor(L, WaitKind::Seconds, luaL_checknumber(L, 1), "wait"); }
int Step(lua_State* L) { return YieldFor(L, WaitKind::FixedStep, 0, "step"); }
int WaitForEndOfFrame(lua_State* L) { return YieldFor(L, WaitKind::EndOfFrame, 0, "waitforendofframe"); }

int Stop(lua_State* L) {
    if (lua_type(L, 1) != LUA_TTHREAD) return 0;
    RoutineSet& set = SetOf(L);
    auto routine = set.Find(lua_tothread(L, 1));
    if (!routine) return 0;
    // During a routine's first run engineRoutine is still empty, and this flag alone makes Resume
    // end it at the next yield.
    routine->stopped = true;
    auto host = set.host.lock();
    if (auto co = routine->engineRoutine.lock(); co && host) host->StopCoroutine(co);
    return 0;
}

int Count(lua_State* L) {
    lua_pushnumber(L, static_cast<lua_Number>(SetOf(L).running.size()));
    return 1;
}

}  // namespace

bool ScriptRoutines::Register(State& state, std::weak_ptr<engine::Behaviour> host) {
    if (!state.IsOpen()) return false;
    lua_State* L = state.L();
    auto set = std::make_shared<RoutineSet>();
    set->host = std::move(host);
    void* mem = lua_newuserdata(L, sizeof(SetHolder));
    new (mem) SetHolder{set};
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &DestroyHolder);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    int holder = lua_gettop(L);
    lua_pushvalue(L, holder);
    lua_setfield(L, LUA_REGISTRYINDEX, ROUTINES_REGISTRY);

    lua_getglobal(L, "coroutine");
    const luaL_Reg functions[] = {{"start", &Start},
                                  {"wait", &Wait},
                                  {"step", &Step},
                                  {"waitforendofframe", &WaitForEndOfFrame},
                                  {"stop", &Stop},
                                  {"_running", &Count}};
    for (const auto& f : functions) {
        lua_pushvalue(L, holder);
        lua_pushcclosure(L, f.func, 1);
        lua_setfield(L, -2, f.name);
    }
    lua_pop(L, 2);
    // Capturing the set weakly lets it die with the userdata even while the listener stays
    // registered.
    std::weak_ptr<RoutineSet> weakSet = set;
    state.core()->closeListeners.push_back([weakSet] {
        if (auto s = weakSet.lock()) s->StopAll();
    });
    return true;
}

size_t ScriptRoutines::RunningCount(State& state) {
    if (!state.IsOpen()) return 0;
    lua_State* L = state.L();
    lua_getfield(L, LUA_REGISTRYINDEX, ROUTINES_REGISTRY);
    // If Register has not run, the field is nil, lua_touserdata gives null and the count is 0.
    auto* holder = static_cast<SetHolder*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return holder ? holder->set->running.size() : 0;
}

}  // namespace lua
