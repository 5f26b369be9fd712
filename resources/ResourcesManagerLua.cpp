// Lua binding of GameLogic.ResourcesManager (App.ResMgr), whole to the scripts.
#include "platform/lua/LuaDescriber.h"
#include "resources/ResourcesBindingsLua.h"
#include "resources/ResourcesManager.h"

namespace GameLogic {

void RegisterResourcesManagerBindings(lua::State& state) { lua::BindDescribed<ResourcesManager>(state); }

}  // namespace GameLogic
