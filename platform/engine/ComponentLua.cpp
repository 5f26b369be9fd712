// Lua binding of Component.
// Components are looked up by their type name.
#include "platform/engine/Component.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterComponentBindings(lua::State& state) {
    lua::BindDescribed<Component>(state);
}

}  // namespace engine
