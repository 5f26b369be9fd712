// Lua binding of PolygonCollider2D, made from its description.
#include "platform/engine/PolygonCollider2D.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterPolygonCollider2DBindings(lua::State& state) { lua::BindDescribed<PolygonCollider2D>(state); }

}  // namespace engine
