// Lua binding of Mask, made from its description.
#include "platform/engine/ui/Mask.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterMaskBindings(lua::State& state) { lua::BindDescribed<Mask>(state); }

}  // namespace engine
