// Lua binding of Collider.
#include "platform/engine/ui/Collider.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Both flags are bound as plain members with no change hook; ContactEvents reads them afresh at
// each raise, so a script's write counts from the next contact on.
void RegisterColliderBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Collider, Component>("Collider")
        .AddField("enabled", &Collider::enabled)
        .AddField("isTrigger", &Collider::isTrigger)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
