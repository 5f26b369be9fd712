// Lua binding of EventSystem, made from its description.
#include "platform/engine/ui/EventSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/Vector2.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterEventSystemBindings(lua::State& state) { lua::BindDescribed<EventSystem>(state); }

}  // namespace engine
