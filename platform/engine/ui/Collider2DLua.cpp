// Lua binding of Collider2D, made from its description.
#include "platform/engine/ui/Collider2D.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterCollider2DBindings(lua::State& state) { lua::BindDescribed<Collider2D>(state); }

}  // namespace engine
