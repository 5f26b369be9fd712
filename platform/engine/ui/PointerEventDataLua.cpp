// Lua binding of PointerEventData, made from its description.
#include "platform/engine/ui/PointerEventData.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterPointerEventDataBindings(lua::State& state) { lua::BindDescribed<PointerEventData>(state); }

}  // namespace engine
