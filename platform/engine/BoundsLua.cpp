// Lua binding of Bounds: a value type copied on each read; Bounds.New(center, size).
#include "platform/engine/Bounds.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterBoundsBindings(lua::State& state) {
    lua::BindDescribed<Bounds>(state);
}

}  // namespace engine
