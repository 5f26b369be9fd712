// Lua binding of Prefab.
#include "platform/engine/Prefab.h"

#include "platform/engine/Object.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterPrefabBindings(lua::State& state) {
    lua::BindDescribed<engine::Prefab>(state);
}

}  // namespace engine
