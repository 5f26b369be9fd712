// Lua binding of Renderer and MeshRenderer: the draw switch, order and the covered boxes.
#include "platform/engine/Renderer.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterRendererBindings(lua::State& state) {
    lua::BindDescribed<Renderer>(state);
    lua::BindDescribed<MeshRenderer>(state);
}

}  // namespace engine
