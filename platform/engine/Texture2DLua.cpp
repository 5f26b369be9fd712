// Lua binding of Texture2D: size, format, PNG bytes in and out.
#include "platform/engine/Texture2D.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterTexture2DBindings(lua::State& state) {
    lua::BindDescribed<engine::Texture2D>(state);
}

}  // namespace engine
