// Lua binding of Graphic, made from its description.
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterGraphicBindings(lua::State& state) { lua::BindDescribed<Graphic>(state); }

}  // namespace engine
