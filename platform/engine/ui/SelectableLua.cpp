// Lua binding of Selectable, made from its description.
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterSelectableBindings(lua::State& state) { lua::BindDescribed<Selectable>(state); }

}  // namespace engine
