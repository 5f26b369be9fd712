// Lua binding of Scrollbar, made from its description.
#include "platform/engine/ui/Scrollbar.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterScrollbarBindings(lua::State& state) { lua::BindDescribed<Scrollbar>(state); }

}  // namespace engine
