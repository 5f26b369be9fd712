/*
 * Runs Lua calls under protection, caches the key strings of dotted names, reports errors and
 * closes the Lua state in order. When a protected call fails, TracebackHandler stores the
 * traceback in the registry, PcallAt collects it with the message and cuts the stack, and the
 * callers other than ProtectedCallQuiet pass both to ReportError for the log and the hook.
 * AttachTo has to run before any such call, because it creates the handler's reference. A Close
 * that arrives while depth_ is above zero is put off until FinishDeferredClose.
 */
#include "platform/lua/StateCore.h"

#include <cstring>

#include "platform/engine/Debug.h"

namespace lua {

namespace {
// Only its address is used, as a registry key that no other code can hit by chance.
char coreKey;
const char* const LAST_TRACEBACK = "marlin.lastTraceback";
// Bounds the key cache for programs that make up names as they go; real ones use a few dozen.
constexpr size_t MAX_CACHED_NAMES = 512;
// A name of 16 parts is still cached; with 17, NameKeys returns null and the caller has to resolve
// it another way.
constexpr size_t MAX_CACHED_PARTS = 16;

uint64_t Load(const char* p, size_t n) {
    uint64_t v = 0;
    std::memcpy(&v, p, n);
    return v;
}

// A few loads and multiplies over the ends of the name: enough to spread a program's names
// over the recent-name slots, far cheaper than hashing every byte.
size_t RecentSlot(std::string_view s, size_t slots) {
    const char* p = s.data();
    const size_t n = s.size();
    uint64_t a, b;
    // From 8 to 15 bytes the two loads overlap, so a 10-byte name gives bytes 0-7 and 2-9. In
    // names over 16 bytes the middle goes unread; names that then share a slot cost a slower
    // lookup, not a wrong one, since NameKeys compares the whole name.
    if (n >= 8) {
        a = Load(p, 8);
        b = Load(p + n - 8, 8);
    } else if (n >= 4) {
        a = Load(p, 4);
        b = Load(p + n - 4, 4);
    } else {
        a = n ? static_cast<unsigned char>(p[0]) | (static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) : 0;
        b = n ? static_cast<unsigned char>(p[n - 1]) : 0;
    }
    uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ ((b + n) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 29;
    return static_cast<size_t>(h * 0x165667B19E3779F9ull >> 40) % slots;
}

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
    // Runs before the failing stack unwinds, which is the last moment the trace can be taken;
    // level 1 leaves this handler out.
    luaL_traceback(L, L, nullptr, 1);
    lua_setfield(L, LUA_REGISTRYINDEX, LAST_TRACEBACK);
    lua_settop(L, 1);
    return 1;
}

// The registry is shared by all coroutines, so any thread of the state works here; null when no
// core was attached.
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
        // Closing now would free the Lua state under the running call. The reference to itself is
        // needed because State::Close drops its own pointer right after this returns.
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
    // Cleared before lua_close, whose finalizers may call back into the host: a nested CloseNow
    // then returns at once instead of closing twice.
    L_ = nullptr;
    owned_ = nullptr;
    lua_close(L);
    classes = ClassRegistry();
    ForgetNameKeys();  // their references went with the state
}

bool StateCore::ProtectedCall(lua_State* L, int nargs, int nresults, std::string_view callee) {
    // With 5 values and 2 arguments the function is at 3; the handler takes slot 3 and pushes the
    // function to 4. Removing it after success puts the results where the function was.
    int fnIdx = lua_gettop(L) - nargs;
    lua_rawgeti(L, LUA_REGISTRYINDEX, tracebackRef);
    lua_insert(L, fnIdx);
    if (!ProtectedCallAt(L, fnIdx, nargs, nresults, callee)) return false;
    lua_remove(L, fnIdx);
    return true;
}

// While the error hook runs it gets extra depth, so a hook that calls Lua can still handle an
// error raised at the limit.
bool StateCore::CallTooDeep() const {
    return depth_ > MAX_CALL_DEPTH + (inErrorHook_ ? ERROR_HOOK_EXTRA_DEPTH : 0);
}

namespace {
int RaiseDepthError(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    return lua_error(L);
}
}  // namespace

// The call would nest too deep: run, in the function's place, one that raises the error, so it
// carries the script's traceback and reaches the error hook like any other script error.
void StateCore::ReplaceWithDepthError(lua_State* L, int fnIdx, std::string_view callee) {
    std::string name(callee);
    if (name.empty()) {
        lua_Debug info;
        lua_pushvalue(L, fnIdx);
        name = lua_getinfo(L, ">S", &info) != 0
                   ? std::string("function at ") + info.short_src + ":" + std::to_string(info.linedefined)
                   : std::string("?");
    }
    std::string message = "stack overflow (calling '" + name + "': more than " + std::to_string(MAX_CALL_DEPTH) +
                          " nested calls from the host)";
    lua_pushlstring(L, message.data(), message.size());
    lua_pushcclosure(L, &RaiseDepthError, 1);
    lua_replace(L, fnIdx);
}

bool StateCore::ProtectedCallAt(lua_State* L, int handlerIdx, int nargs, int nresults, std::string_view callee) {
    std::string message, traceback;
    if (PcallAt(L, handlerIdx, nargs, nresults, message, traceback, callee)) return true;
    ReportError(message, traceback);
    return false;
}

bool StateCore::ProtectedCallQuiet(lua_State* L, int nargs, int nresults, std::string& message, std::string& traceback) {
    int fnIdx = lua_gettop(L) - nargs;
    lua_rawgeti(L, LUA_REGISTRYINDEX, tracebackRef);
    lua_insert(L, fnIdx);
    if (!PcallAt(L, fnIdx, nargs, nresults, message, traceback)) return false;
    lua_remove(L, fnIdx);
    return true;
}

bool StateCore::PcallAt(lua_State* L, int handlerIdx, int nargs, int nresults, std::string& message,
                        std::string& traceback, std::string_view callee) {
    if (CallTooDeep()) ReplaceWithDepthError(L, lua_gettop(L) - nargs, callee);
    if (lua_pcall(L, nargs, nresults, handlerIdx) == 0) return true;
    message = lua_isstring(L, -1) ? StringAt(L, -1) : std::string("(error without message)");
    lua_getfield(L, LUA_REGISTRYINDEX, LAST_TRACEBACK);
    traceback = StringAt(L, -1);
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, LAST_TRACEBACK);
    // Drops everything from the handler upwards, including tables left between it and the
    // function, so callers need no cleanup of their own after a failure.
    lua_settop(L, handlerIdx - 1);
    return false;
}

const std::vector<int>* StateCore::NameKeys(std::string_view dottedName) {
    size_t slot = RecentSlot(dottedName, recentNames_.size());
    const RecentName& recent = recentNames_[slot];
    if (recent.keys && recent.name == dottedName) return recent.keys;
    return FindOrMakeNameKeys(dottedName, slot);
}

const std::vector<int>* StateCore::FindOrMakeNameKeys(std::string_view dottedName, size_t slot) {
    auto remember = [&](const std::string& name, const std::vector<int>& keys) {
        recentNames_[slot] = RecentName{name, &keys};
        return &keys;
    };
    if (auto it = nameKeys_.find(dottedName); it != nameKeys_.end()) return remember(it->first, it->second);
    lua_State* L = L_;
    if (!L) return nullptr;
    std::vector<int> refs;
    std::string_view rest = dottedName;
    while (true) {
        if (refs.size() == MAX_CACHED_PARTS) {
            for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
            return nullptr;
        }
        size_t dot = rest.find('.');
        std::string_view part = rest.substr(0, dot);
        lua_pushlstring(L, part.data(), part.size());
        // The reference keeps the string alive, so later lookups fetch it by number instead of
        // making it again from text.
        refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    // Interning may have run finalizers that called by name and filled the cache meanwhile.
    if (auto it = nameKeys_.find(dottedName); it != nameKeys_.end()) {
        for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
        return remember(it->first, it->second);
    }
    if (nameKeys_.size() >= MAX_CACHED_NAMES) {
        // The whole cache goes at once. The references must be released first, since the map is
        // the only record of them.
        for (const auto& [name, old] : nameKeys_) {
            for (int ref : old) luaL_unref(L, LUA_REGISTRYINDEX, ref);
        }
        ForgetNameKeys();
    }
    auto it = nameKeys_.emplace(std::string(dottedName), std::move(refs)).first;
    return remember(it->first, it->second);
}

void StateCore::ForgetNameKeys() {
    // The slots point into nameKeys_, so the two have to be emptied together.
    recentNames_.fill(RecentName{});
    nameKeys_.clear();
}

void StateCore::ReportError(const std::string& message, const std::string& traceback) {
    engine::Debug::Write(engine::LogType::Error, traceback.empty() ? message : message + "\n" + traceback,
                         traceback);
    // An error raised while the hook itself runs is only logged: no loop through the hook.
    if (!errorHook || inErrorHook_) return;
    // Resets the flag however the block is left, even by an exception the catch below does not
    // take.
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
