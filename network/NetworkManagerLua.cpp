// Lua binding of GameLogic.NetworkManager (App.NetWorkMgr), whole to the scripts (its members:
// NetworkManager::Describe).
#include "network/NetworkBindingsLua.h"
#include "network/NetworkManager.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterNetworkManagerBindings(lua::State& state) { lua::BindDescribed<NetworkManager>(state); }

}  // namespace GameLogic
