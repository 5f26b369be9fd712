// Lua binding of Screen.
#include "platform/engine/Screen.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterScreenBindings(lua::State& state) {
    lua::BindDescribed<engine::Screen>(state);
}

}  // namespace engine
