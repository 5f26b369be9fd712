// Lua binding of Debug.
#include "platform/engine/Debug.h"

#include <string>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterDebugBindings(lua::State& state) {
    lua::BindDescribed<engine::Debug>(state);
}

}  // namespace engine
