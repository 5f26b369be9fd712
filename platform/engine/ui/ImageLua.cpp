// Lua binding of Image, made from its description.
#include "platform/engine/ui/Image.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterImageBindings(lua::State& state) { lua::BindDescribed<Image>(state); }

}  // namespace engine
