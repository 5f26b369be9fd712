// Lua binding of Time.
#include "platform/engine/Time.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterTimeBindings(lua::State& state) {
    lua::BindDescribed<engine::Time>(state);
}

}  // namespace engine
