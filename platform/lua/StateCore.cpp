#include "platform/lua/StateCore.h"

#include "platform/engine/Debug.h"

namespace lua {

namespace {
char coreKey;
const char* const LAST_TRACEBACK = "marlin.lastTraceback";

std::string StringAt(lua_State* L, int idx) {
    size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return s ? std::string(s, len) : std::string();
}
}  // namespace

int TracebackHandler(lua_State* L) {
    if (!lua_isstring(L, 1)) {
        if (!luaL_callmeta(L, 1, "__tostring") || !lua_isstring(L, -1)) {
            lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        }
        lua_replace(L, 1);
    }
    luaL_traceback(L, L, nullptr, 1);
    lua_setfield(L, LUA_REGISTRYINDEX, LAST_TRACEBACK);
    lua_settop(L, 1);
    return 1;
}

StateCore* StateCore::From(lua_State* L) {
    lua_pushlightuserdata(L, &coreKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* core = static_cast<StateCore*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return core;
}

void StateCore::AttachTo(lua_State* L) {
    lua_pushlightuserdata(L, &coreKey);
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushcfunction(L, &TracebackHandler);
    tracebackRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

StateCore::~StateCore() { CloseNow(); }

void StateCore::Close() {
    if (depth_ > 0) {
        pendingClose_ = true;
        keepAlive_ = shared_from_this();
        return;
    }
    CloseNow();
}

void StateCore::FinishDeferredClose() {
    auto self = std::move(keepAlive_);  // released when this function returns
    CloseNow();
}

void StateCore::CloseNow() {
    pendingClose_ = false;
    if (!owned_) return;
    // Listeners may still use the state (stop routines, drop references).
    auto listeners = std::move(closeListeners);
    closeListeners.clear();
    for (auto& listener : listeners) listener();
    lua_State* L = owned_;
    L_ = nullptr;
    owned_ = nullptr;
    lua_close(L);
    classes = ClassRegistry();
}

bool StateCore::ProtectedCall(lua_State* L, int nargs, int nresults) {
    int fnIdx = lua_gettop(L) - nargs;
    lua_rawgeti(L, LUA_REGISTRYINDEX, tracebackRef);
    lua_insert(L, fnIdx);
    if (!ProtectedCallAt(L, fnIdx, nargs, nresults)) return false;
    lua_remove(L, fnIdx);
    return true;
}

bool StateCore::ProtectedCallAt(lua_State* L, int handlerIdx, int nargs, int nresults) {
    if (lua_pcall(L, nargs, nresults, handlerIdx) == 0) return true;
    std::string message = lua_isstring(L, -1) ? StringAt(L, -1) : std::string("(error without message)");
    lua_getfield(L, LUA_REGISTRYINDEX, LAST_TRACEBACK);
    std::string traceback = StringAt(L, -1);
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, LAST_TRACEBACK);
    lua_settop(L, handlerIdx - 1);
    ReportError(message, traceback);
    return false;
}

void StateCore::ReportError(const std::string& message, const std::string& traceback) {
    engine::Debug::Write(engine::LogType::Error, traceback.empty() ? message : message + "\n" + traceback,
                         traceback);
    // An error raised while the hook itself runs is only logged: no loop through the hook.
    if (!errorHook || inErrorHook_) return;
    struct Reentry {
        bool& flag;
        ~Reentry() { flag = false; }
    } reentry{inErrorHook_};
    inErrorHook_ = true;
    try {
        errorHook(message, traceback);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Lua error hook failed: ") + e.what());
    }
}

}  // namespace lua
