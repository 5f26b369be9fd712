// Lua binding of GameObject.
// Components are looked up and added by their type name.
#include "platform/engine/GameObject.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/SendMessage.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterGameObjectBindings(lua::State& state) {
    lua::BindDescribed<GameObject>(state);
}

}  // namespace engine
