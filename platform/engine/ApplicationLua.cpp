// Lua binding of Application.
#include "platform/engine/Application.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterApplicationBindings(lua::State& state) {
    lua::BindDescribed<engine::Application>(state);
}

}  // namespace engine
