// Lua binding of Screen.
#include "platform/engine/Screen.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Each property is bound with a getter alone, so no setter is handed to the binder here. The safe
// area and SetResolution are not bound for scripts.
void RegisterScreenBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<engine::Screen>("Screen")
        .AddStaticProperty("width", &engine::Screen::width)
        .AddStaticProperty("height", &engine::Screen::height)
        .AddStaticProperty("dpi", &engine::Screen::dpi)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
