// Lua binding of Camera: its projection and the world/screen conversions.
#include "platform/engine/Camera.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterCameraBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Camera, Component>("Camera")
        .AddField("orthographic", &Camera::orthographic)
        .AddField("orthographicSize", &Camera::orthographicSize)
        .AddField("fieldOfView", &Camera::fieldOfView)
        .AddMethod("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .AddMethod("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
