// Lua binding of Quaternion.
#include "platform/engine/Quaternion.h"

#include <memory>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterQuaternionBindings(lua::State& state) {
    lua::BindDescribed<Quaternion>(state);
}

}  // namespace engine
