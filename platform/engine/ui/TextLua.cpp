// Lua binding of Text, made from its description.
#include "platform/engine/ui/Text.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterTextBindings(lua::State& state) { lua::BindDescribed<Text>(state); }

}  // namespace engine
