// Lua binding of Camera: its projection, what it draws into and the world/screen conversions.
#include "platform/engine/Camera.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Most settings are bound as plain fields, so a script's write is picked up by the next conversion
// without a further call. aspect goes through its accessors instead: reading it gives the target's
// ratio until a script assigns one, and ResetAspect returns it to following the target.
// replacementShader is read-only because ReplaceShaders sets the shader name and the tag together.
void RegisterCameraBindings(lua::State& state) {
    // FirstWithTag is wrapped in a lambda that takes a std::string, which stays alive for the call
    // while the C++ function views it. The viewport conversion, pixelRect and the matrices are not
    // bound.
    lua::Binder(state)
        .BeginNamespace("engine")
        .AddEnum<CameraClearMode>("CameraClearMode", {{"Background", CameraClearMode::Background},
                                                      {"SolidColor", CameraClearMode::SolidColor},
                                                      {"DepthOnly", CameraClearMode::DepthOnly},
                                                      {"Nothing", CameraClearMode::Nothing}})
        .BeginClass<Camera, Component>("Camera")
        .AddField("orthographic", &Camera::orthographic)
        .AddField("orthographicSize", &Camera::orthographicSize)
        .AddField("fieldOfView", &Camera::fieldOfView)
        .AddField("nearClipPlane", &Camera::nearClipPlane)
        .AddField("farClipPlane", &Camera::farClipPlane)
        .AddField("depth", &Camera::depth)
        .AddField("enabled", &Camera::enabled)
        .AddField("clearMode", &Camera::clearMode)
        .AddField("backgroundColor", &Camera::backgroundColor)
        .AddField("rendersDepth", &Camera::rendersDepth)
        .AddField("targetTexture", &Camera::targetTexture)
        .AddProperty("aspect", &Camera::aspect, &Camera::set_aspect)
        .AddMethod("ResetAspect", &Camera::ResetAspect)
        .AddMethod("ReplaceShaders", &Camera::ReplaceShaders)
        .AddMethod("ResetReplacementShader", &Camera::ResetReplacementShader)
        .AddProperty("replacementShader", &Camera::replacementShader)
        .AddStaticFunction("FirstWithTag", [](const std::string& tag) { return Camera::FirstWithTag(tag); })
        .AddMethod("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .AddMethod("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
