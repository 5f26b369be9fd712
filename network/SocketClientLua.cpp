// Lua binding of SocketClient (global), whole to the scripts, and of NetworkStateType (its
// members: SocketClient::Describe).
#include "network/NetworkBindingsLua.h"
#include "network/SocketClient.h"
#include "platform/lua/FunctionRef.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterSocketClientBindings(lua::State& state) { lua::BindDescribed<SocketClient>(state); }

}  // namespace GameLogic
