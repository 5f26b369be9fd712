// Lua binding of Vector2.
// Value types cross as objects copied on each read; scripts make new ones with Vector2.New(x, y).
#include "platform/engine/Vector2.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterVector2Bindings(lua::State& state) {
    lua::BindDescribed<Vector2>(state);
}

}  // namespace engine
