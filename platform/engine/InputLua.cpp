// Lua binding of Input.
#include "platform/engine/Input.h"

#include <string>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterInputBindings(lua::State& state) {
    lua::BindDescribed<engine::Input>(state);
}

}  // namespace engine
