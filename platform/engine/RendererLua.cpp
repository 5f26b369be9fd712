// Lua binding of Renderer and MeshRenderer: the draw switch, order and the covered boxes.
#include "platform/engine/Renderer.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterRendererBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Renderer, Component>("Renderer")
        .AddField("enabled", &Renderer::enabled)
        .AddField("sortingOrder", &Renderer::sortingOrder)
        .AddField("localBounds", &Renderer::localBounds)
        .AddProperty("bounds", &Renderer::bounds)
        .EndClass()
        .BeginClass<MeshRenderer, Renderer>("MeshRenderer")
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
