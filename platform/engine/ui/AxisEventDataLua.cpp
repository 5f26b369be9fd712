// Lua binding of AxisEventData, made from its description.
#include "platform/engine/ui/AxisEventData.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/Vector2.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterAxisEventDataBindings(lua::State& state) { lua::BindDescribed<AxisEventData>(state); }

}  // namespace engine
