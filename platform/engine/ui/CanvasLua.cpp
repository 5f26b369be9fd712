// Lua binding of Canvas, made from its description.
#include "platform/engine/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterCanvasBindings(lua::State& state) { lua::BindDescribed<Canvas>(state); }

}  // namespace engine
