// Lua binding of Projector: its view volume.
#include "platform/engine/Projector.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Exposes the projector's view settings to Lua as fields of a class derived from Component. They
// are bound as plain members, with no range check in between. The material is not bound here.
void RegisterProjectorBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Projector, Component>("Projector")
        .AddField("orthographic", &Projector::orthographic)
        .AddField("orthographicSize", &Projector::orthographicSize)
        .AddField("fieldOfView", &Projector::fieldOfView)
        .AddField("aspectRatio", &Projector::aspectRatio)
        .AddField("nearClipPlane", &Projector::nearClipPlane)
        .AddField("farClipPlane", &Projector::farClipPlane)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
