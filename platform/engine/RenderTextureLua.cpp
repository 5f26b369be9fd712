// Lua binding of RenderTexture: RenderTexture.New(width, height, depthBits) and its size.
#include "platform/engine/RenderTexture.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterRenderTextureBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .AddEnum<RenderTextureFormat>("RenderTextureFormat", {{"Rgba8", RenderTextureFormat::Rgba8}})
        .BeginClass<RenderTexture, Object>("RenderTexture")
        .AddFactory([](int width, int height, std::optional<int> depthBits) {
            return std::make_shared<RenderTexture>(width, height, depthBits.value_or(0));
        })
        .AddProperty("width", &RenderTexture::width)
        .AddProperty("height", &RenderTexture::height)
        .AddProperty("depthBits", &RenderTexture::depthBits)
        .AddProperty("format", &RenderTexture::format)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
