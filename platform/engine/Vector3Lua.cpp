// Lua binding of Vector3.
// Value types cross as objects copied on each read; scripts make new ones with Vector3.New(x, y, z).
#include "platform/engine/Vector3.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterVector3Bindings(lua::State& state) {
    lua::BindDescribed<Vector3>(state);
}

}  // namespace engine
