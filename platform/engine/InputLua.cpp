// Lua binding of Input.
#include "platform/engine/Input.h"

#include <string>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Publishes Input to Lua as the class engine.Input, made up wholly of static members, so scripts
// call it without an instance. The pointer position, touch count and mouse button queries are
// bound directly by address. The three key queries go through lambdas that fix the argument as a
// string view, so a script names a key by text.
void RegisterInputBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<engine::Input>("Input")
        .AddStaticProperty("mousePosition", &engine::Input::mousePosition)
        .AddStaticProperty("touchCount", &engine::Input::touchCount)
        .AddStaticFunction("GetMouseButton", &engine::Input::GetMouseButton)
        .AddStaticFunction("GetMouseButtonDown", &engine::Input::GetMouseButtonDown)
        .AddStaticFunction("GetMouseButtonUp", &engine::Input::GetMouseButtonUp)
        .AddStaticFunction("GetKey", [](std::string_view name) { return engine::Input::GetKey(name); })
        .AddStaticFunction("GetKeyDown", [](std::string_view name) { return engine::Input::GetKeyDown(name); })
        .AddStaticFunction("GetKeyUp", [](std::string_view name) { return engine::Input::GetKeyUp(name); })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
