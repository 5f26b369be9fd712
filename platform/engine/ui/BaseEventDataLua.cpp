// Lua binding of BaseEventData, made from its description.
#include "platform/engine/ui/BaseEventData.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterBaseEventDataBindings(lua::State& state) { lua::BindDescribed<BaseEventData>(state); }

}  // namespace engine
