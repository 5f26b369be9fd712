#pragma once
// The shared heart of one open Lua state: the lua_State itself, its generation, the hooks and
// the class registry of the binder. `State` owns it; function references and routines hold it
// weakly together with the generation they were made in, so they go inert when the state closes.
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <lua.hpp>

#include "platform/lua/ClassRegistry.h"

namespace lua {

using ErrorHook = std::function<void(const std::string& message, const std::string& traceback)>;
using PrintHook = std::function<void(const std::string& line)>;
// Returns the bytes of a script (or other file) by name, or nullopt when there is none.
using LoaderHook = std::function<std::optional<std::string>(const std::string& name)>;

class StateCore : public std::enable_shared_from_this<StateCore> {
public:
    StateCore(lua_State* L, uint64_t generation) : L_(L), owned_(L), generation_(generation) {}
    // Closes the state if that has not happened yet.
    ~StateCore();
    StateCore(const StateCore&) = delete;
    StateCore& operator=(const StateCore&) = delete;

    // The main thread of the state; null once closing has begun.
    lua_State* L() const { return L_; }
    uint64_t generation() const { return generation_; }
    bool IsOpen() const { return L_ != nullptr; }
    // True while the state is open and was opened as `generation`.
    bool IsCurrent(uint64_t generation) const { return L_ != nullptr && generation_ == generation; }

    // Finds the core of a state (any of its threads); null for states we did not open.
    static StateCore* From(lua_State* L);
    void AttachTo(lua_State* L);

    // Closes the state: close listeners run, references go inert, then lua_close. Asked for
    // while Lua code is running on this state (a script closing its own state), the close
    // waits until the outermost call has returned.
    void Close();

    // Calls the function below `nargs` arguments on `L` under the traceback handler. On failure the
    // message and traceback are logged and handed to the error hook, and false is returned with
    // the stack back at the function's slot. On success `nresults` results are left.
    // `callee` names the function in the error raised when calls from C++ into Lua nest deeper
    // than MAX_CALL_DEPTH (script recursion through the bridge); without it the function's
    // source line is named.
    bool ProtectedCall(lua_State* L, int nargs, int nresults, std::string_view callee = {});
    // The same with the traceback handler already pushed at `handlerIdx` (below the function);
    // on failure the stack is cut back to below the handler, on success the handler stays.
    bool ProtectedCallAt(lua_State* L, int handlerIdx, int nargs, int nresults, std::string_view callee = {});
    // ProtectedCall that hands a failure back instead of reporting it: false with the message
    // and traceback filled and the stack back at the function's slot.
    bool ProtectedCallQuiet(lua_State* L, int nargs, int nresults, std::string& message, std::string& traceback);

    // Calls from C++ into Lua nested inside each other, at most: deeper ones raise "stack overflow"
    // in Lua instead of running out of native stack. The error hook gets a few levels more.
    static constexpr int MAX_CALL_DEPTH = 160;
    static constexpr int ERROR_HOOK_EXTRA_DEPTH = 8;
    // Logs an error and passes it to the error hook (not re-entered from within the hook).
    void ReportError(const std::string& message, const std::string& traceback);

    // Registry references of the interned Lua strings for the parts of a dotted name, made on
    // first use: by-name calls then neither split nor hash their name in Lua again. Only keys
    // are kept, never the values they lead to. The result stays valid only while no Lua code
    // runs (a collection step may run finalizers that call by name); null for names with too
    // many parts.
    const std::vector<int>* NameKeys(std::string_view dottedName);

    ErrorHook errorHook;
    PrintHook printHook;
    LoaderHook loader;
    LoaderHook fileReader;  // plain files (pb schemas); falls back to `loader`
    // Run just before the state closes: routines and timers cancel their waits here.
    std::vector<std::function<void()>> closeListeners;
    ClassRegistry classes;
    int tracebackRef = LUA_NOREF;

private:
    friend class CallScope;
    void CloseNow();
    void FinishDeferredClose();
    // lua_pcall under the handler at handlerIdx; on failure fills message and traceback and cuts
    // the stack back to below the handler.
    bool PcallAt(lua_State* L, int handlerIdx, int nargs, int nresults, std::string& message, std::string& traceback,
                 std::string_view callee = {});

    lua_State* L_;      // null once closing has begun
    lua_State* owned_;  // what lua_close receives
    uint64_t generation_;
    int depth_ = 0;
    bool pendingClose_ = false;
    std::shared_ptr<StateCore> keepAlive_;  // set while a deferred close waits for the call to end
    bool inErrorHook_ = false;

    bool CallTooDeep() const;
    void ReplaceWithDepthError(lua_State* L, int fnIdx, std::string_view callee);
    const std::vector<int>* FindOrMakeNameKeys(std::string_view dottedName, size_t slot);
    void ForgetNameKeys();

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<int>, NameHash, std::equal_to<>> nameKeys_;
    // Direct-mapped in front of nameKeys_ with a much cheaper hash; views into its keys.
    struct RecentName {
        std::string_view name;
        const std::vector<int>* keys = nullptr;
    };
    std::array<RecentName, 64> recentNames_{};
};

// Marks a call into the state from C++ (the caller holds the core alive when entering). A
// close asked for meanwhile keeps the core alive by itself and runs when the outermost scope
// ends, so the state never disappears under running Lua code.
class CallScope {
public:
    explicit CallScope(StateCore& core) : core_(core) { ++core_.depth_; }
    ~CallScope() {
        if (--core_.depth_ == 0 && core_.pendingClose_) core_.FinishDeferredClose();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    StateCore& core() const { return core_; }

private:
    StateCore& core_;
};

// The message handler ProtectedCall runs at the error: keeps the message (made a string) and
// stores the traceback where ProtectedCall finds it.
int TracebackHandler(lua_State* L);

}  // namespace lua
