#pragma once
// The Lua bindings of the networking classes, each defined beside its class in <Class>Lua.cpp
// and built into network_lua; the composition root adds them to the binding registry.

#include <memory>

#include "platform/engine/Value.h"

namespace lua {
class State;
class FunctionRef;
}  // namespace lua

namespace GameLogic {

void RegisterByteBufferBindings(lua::State& state);
void RegisterSocketClientBindings(lua::State& state);
void RegisterNetworkManagerBindings(lua::State& state);
void RegisterWWWUtilsBindings(lua::State& state);

// All of the above.
void RegisterNetworkLibrary(lua::State& state);

// A script function as a message handler: calls it, and throws when the call raised a script
// error (already logged), which is how handlers report failure to their dispatcher.
// Null for a null function.
engine::CallablePtr ScriptMessageHandler(std::shared_ptr<lua::FunctionRef> function);

}  // namespace GameLogic
