#pragma once
// A script function held from C++: a registry reference tagged with the generation of the state
// that made it. Once that state closes (or is reopened) the reference is inert: calls do nothing
// and return null, and IsValid() is false. Main thread only, like the state.

#include <cstdint>
#include <memory>

#include <lua.hpp>

#include "platform/engine/Value.h"

namespace lua {

class StateCore;

class FunctionRef : public engine::Callable {
public:
    // References the function at `idx` of `L` (which must belong to `core`).
    static std::shared_ptr<FunctionRef> FromStack(StateCore& core, lua_State* L, int idx);
    ~FunctionRef() override;
    FunctionRef(const FunctionRef&) = delete;
    FunctionRef& operator=(const FunctionRef&) = delete;

    // Calls the function with `args`; returns its first result, or null on error (reported
    // through the state's error hook) or when the reference is stale.
    engine::Value Call(const engine::ValueArray& args) override;
    // The first result; a script error is thrown as engine::ScriptCallError (not reported, the
    // caller decides). A stale reference returns null.
    engine::Value CallRaising(const engine::ValueArray& args) override;
    // All results; false when the call failed or the reference is stale.
    bool CallResults(const engine::ValueArray& args, engine::ValueArray& results);
    bool IsValid() const override;
    // True when both wrap the same Lua function of the same live state.
    bool Equals(const engine::Callable& other) const override;
    // Pushes the function onto `L` (a thread of the same state); pushes nothing and returns false
    // when stale.
    bool Push(lua_State* L) const;
    // Drops the reference now; the object stays but is inert.
    void Release();
    // The core when it is still the one this reference was made in.
    StateCore* LiveCore() const;

private:
    enum class OnError { Report, Raise };
    bool Run(const engine::ValueArray& args, engine::ValueArray& results, OnError onError);
    FunctionRef(std::weak_ptr<StateCore> core, uint64_t generation, int ref)
        : core_(std::move(core)), generation_(generation), ref_(ref) {}

    std::weak_ptr<StateCore> core_;
    uint64_t generation_;
    int ref_;
};

}  // namespace lua
