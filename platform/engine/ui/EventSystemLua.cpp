// Lua binding of EventSystem.
#include "platform/engine/ui/EventSystem.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/Vector2.h"
#include "platform/lua/Binder.h"

namespace engine {

// Scripts get the selection and the simulated gestures from this class; its tuning fields and
// scroll injection are not bound here.
void RegisterEventSystemBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<EventSystem, Behaviour>("EventSystem")
        .AddStaticProperty("current", &EventSystem::current)
        .AddStaticFunction("SimulateClick", &EventSystem::SimulateClick)
        .AddStaticFunction("SimulateDrag", [](GameObject* go, Vector2 from, Vector2 to, int steps) {
            // The default step count belongs to the C++ declaration and does not carry over to the
            // lambda's signature; SimulateDrag raises zero or negative counts to one.
            return EventSystem::SimulateDrag(go, from, to, steps);
        })
        .AddMethod("SetSelectedGameObject", &EventSystem::SetSelectedGameObject)
        .AddProperty("currentSelectedGameObject", &EventSystem::currentSelectedGameObject)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
