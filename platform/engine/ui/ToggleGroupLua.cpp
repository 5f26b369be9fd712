// Lua binding of ToggleGroup, made from its description.
#include "platform/engine/ui/ToggleGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterToggleGroupBindings(lua::State& state) { lua::BindDescribed<ToggleGroup>(state); }

}  // namespace engine
