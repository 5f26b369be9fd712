// Lua binding of Component.
// Components are looked up by their type name.
#include "platform/engine/Component.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// The properties have no setters, so a script can read a component's owner and tag but not
// reassign them here. The tag lambda returns a copy of the string.
void RegisterComponentBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Component, engine::Object>("Component")
        .AddProperty("gameObject", &Component::gameObject)
        .AddProperty("transform", &Component::transform)
        .AddProperty("tag", [](const Component& c) { return c.tag(); })
        .AddMethod("GetComponent", [](const Component& c, const std::string& type) {
            // Looks the type up by its name string, where C++ uses a template argument; a detached
            // component gives null.
            return c.gameObject() ? c.gameObject()->GetComponentByTypeName(type) : nullptr;
        })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
