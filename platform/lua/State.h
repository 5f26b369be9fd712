#pragma once
// One Lua state (LuaJIT 2.1) with the standard libraries, "cjson", "cjson.safe" and "pb",
// the frame events "UpdateBeat", "LateUpdateBeat", "FixedUpdateBeat", the global IsNull(obj)
// and a redirectable print. Scripts come through the loader hook (for DoFile and require); by
// name calls resolve the dotted name on every call. Every Lua error is logged with its
// traceback and handed to the error hook. Close (or destruction) makes every function
// reference of the state inert; Open afterwards starts a new generation.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "platform/engine/Value.h"
#include "platform/lua/FunctionRef.h"
#include "platform/lua/StateCore.h"

namespace lua {

class State {
public:
    State() = default;
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Creates the state and opens the libraries; closes a state already open first.
    // False (and logged) when the state cannot be created.
    bool Open();
    // Closes the state (see StateCore::Close); nothing when it is not open.
    void Close();
    bool IsOpen() const { return core_ && core_->IsOpen(); }
    uint64_t generation() const { return core_ ? core_->generation() : 0; }
    // The main Lua thread for bindings and native libraries; null when closed.
    lua_State* L() const { return core_ ? core_->L() : nullptr; }
    const std::shared_ptr<StateCore>& core() const { return core_; }

    // Hooks stay set across Close/Open.
    void SetErrorHook(ErrorHook hook);
    void SetPrintHook(PrintHook hook);
    // Supplies script bytes by name to DoFile and require (without a hook: FileLoader::Current()).
    void SetLoader(LoaderHook hook);
    // Supplies plain files (pb.loadfile); without one the loader hook serves.
    void SetFileReader(LoaderHook hook);

    // Runs a chunk; results (when asked for) receive its return values. False on a load or run
    // error (reported) or when closed.
    bool DoString(std::string_view code, const std::string& chunkName = "=(string)",
                  engine::ValueArray* results = nullptr);
    // Runs the script the loader gives for `name` (chunk name "@name"); a missing script is
    // reported as not found and returns false.
    bool DoFile(const std::string& name, engine::ValueArray* results = nullptr);
    // Calls the function at a dotted global name ("Game.Initialize"), resolved now. A missing
    // function or a closed state does nothing and returns null; an error is reported and
    // returns null. Returns the first result.
    engine::Value CallFunction(std::string_view dottedName, const engine::ValueArray& args = {});
    // The function at a dotted global name, or null when there is none.
    std::shared_ptr<FunctionRef> GetFunction(std::string_view dottedName);
    // require(name); its result as a Value (null when it failed).
    engine::Value Require(const std::string& name);
    // Opens a native library and stores its result in package.loaded[name].
    bool OpenLibrary(const char* name, lua_CFunction opener);
    // Full garbage collection.
    void Collect();
    // Memory in use by the state, in bytes.
    size_t MemoryBytes() const;

    // Value crossing on the main thread's stack.
    void Push(const engine::Value& value);
    engine::Value ToValue(int idx);

private:
    void InstallHooks();
    bool InstallPrelude();
    // Pushes the value at a dotted global name (nil when missing) and returns its Lua type;
    // LUA_TNONE when resolving failed. May leave the tables passed on the way below the value:
    // callers cut the stack back themselves.
    static int PushByName(StateCore& core, std::string_view dottedName);

    std::shared_ptr<StateCore> core_;
    ErrorHook errorHook_;
    PrintHook printHook_;
    LoaderHook loader_;
    LoaderHook fileReader_;
};

}  // namespace lua
