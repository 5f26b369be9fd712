// Lua binding of Behaviour.
#include "platform/engine/Behaviour.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Writing enabled from a script goes through set_enabled, so the OnEnable and OnDisable calls
// follow as they do in C++. isActiveAndEnabled is derived from other state, so it has no setter.
void RegisterBehaviourBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<engine::Behaviour, Component>("Behaviour")
        .AddProperty("enabled", &engine::Behaviour::enabled, &engine::Behaviour::set_enabled)
        .AddProperty("isActiveAndEnabled", &engine::Behaviour::isActiveAndEnabled)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
