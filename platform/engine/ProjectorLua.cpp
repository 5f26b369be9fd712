// Lua binding of Projector: its view volume.
#include "platform/engine/Projector.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterProjectorBindings(lua::State& state) {
    lua::BindDescribed<Projector>(state);
}

}  // namespace engine
