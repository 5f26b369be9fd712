// Lua binding of Button, made from its description.
#include "platform/engine/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterButtonBindings(lua::State& state) { lua::BindDescribed<Button>(state); }

}  // namespace engine
