// Lua binding of EventTrigger, made from its description.
#include "platform/engine/ui/EventTrigger.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterEventTriggerBindings(lua::State& state) { lua::BindDescribed<EventTrigger>(state); }

}  // namespace engine
