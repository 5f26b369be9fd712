// Lua binding of Collider, made from its description.
#include "platform/engine/ui/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterColliderBindings(lua::State& state) { lua::BindDescribed<Collider>(state); }

}  // namespace engine
