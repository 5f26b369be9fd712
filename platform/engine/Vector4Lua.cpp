// Lua binding of Vector4.
#include "platform/engine/Vector4.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterVector4Bindings(lua::State& state) {
    lua::BindDescribed<Vector4>(state);
}

}  // namespace engine
