// Lua binding of Color.
#include "platform/engine/Color.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterColorBindings(lua::State& state) {
    lua::BindDescribed<Color>(state);
}

}  // namespace engine
