// Lua binding of Texture2D: size, format, PNG bytes in and out.
#include "platform/engine/Texture2D.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Lets Lua create textures, read their size and pass PNG data both ways. The factory takes no
// format, so script-made textures start as RGBA32. PNG data travels in engine::Bytes rather than
// as a string; a failed encode arrives as empty Bytes.
void RegisterTexture2DBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<engine::Texture2D, engine::Object>("Texture2D")
        .AddFactory([](int width, int height) { return std::make_shared<engine::Texture2D>(width, height); })
        .AddProperty("width", &engine::Texture2D::width)
        .AddProperty("height", &engine::Texture2D::height)
        .AddMethod("LoadImage", [](engine::Texture2D& t, const engine::Bytes& png) { return t.LoadImage(png.data); })
        .AddMethod("EncodeToPNG", [](const engine::Texture2D& t) { return engine::Bytes{t.EncodeToPNG()}; })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
