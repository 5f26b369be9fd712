// Lua binding of Toggle, made from its description.
#include "platform/engine/ui/Toggle.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterToggleBindings(lua::State& state) { lua::BindDescribed<Toggle>(state); }

}  // namespace engine
