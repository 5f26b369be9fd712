// Lua binding of CanvasGroup, made from its description.
#include "platform/engine/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterCanvasGroupBindings(lua::State& state) { lua::BindDescribed<CanvasGroup>(state); }

}  // namespace engine
