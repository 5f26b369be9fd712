// Lua binding of RenderTexture: RenderTexture.New(width, height, depthBits) and its size.
#include "platform/engine/RenderTexture.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterRenderTextureBindings(lua::State& state) {
    lua::BindDescribed<engine::RenderTexture>(state);
}

}  // namespace engine
