// Lua binding of ContactEvents.
#include "platform/engine/ui/ContactEvents.h"

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/Collider.h"
#include "platform/lua/Binder.h"

namespace engine {

// Exposes the 3D raise methods as static functions. The trigger methods have no default arguments
// and are bound directly, while the collision methods go through lambdas.
void RegisterContactEventsBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<ContactEvents>("ContactEvents")
        .AddStaticFunction("RaiseTriggerEnter", &ContactEvents::RaiseTriggerEnter)
        .AddStaticFunction("RaiseTriggerExit", &ContactEvents::RaiseTriggerExit)
        .AddStaticFunction("RaiseTriggerStay", &ContactEvents::RaiseTriggerStay)
        .AddStaticFunction("RaiseCollisionEnter", [](std::shared_ptr<Collider> a, std::shared_ptr<Collider> o) {
            // A default argument is not part of a function's type, so binding the method's address
            // would present three parameters. Calling it here with two lets the default apply, and
            // collisions raised from scripts carry the default relative velocity.
            return ContactEvents::RaiseCollisionEnter(a, o);
        })
        .AddStaticFunction("RaiseCollisionExit", [](std::shared_ptr<Collider> a, std::shared_ptr<Collider> o) {
            return ContactEvents::RaiseCollisionExit(a, o);
        })
        .AddStaticFunction("RaiseCollisionStay", [](std::shared_ptr<Collider> a, std::shared_ptr<Collider> o) {
            return ContactEvents::RaiseCollisionStay(a, o);
        })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
