// Lua binding of Time.
#include "platform/engine/Time.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Exposes the clocks to Lua as static properties of Time. Only timeScale is given a setter, which
// clamps negative values to 0. Because time and deltaTime go through the same getters as C++ code,
// a script running inside a fixed step sees the fixed values there too.
void RegisterTimeBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<engine::Time>("Time")
        .AddStaticProperty("time", &engine::Time::time)
        .AddStaticProperty("deltaTime", &engine::Time::deltaTime)
        .AddStaticProperty("unscaledTime", &engine::Time::unscaledTime)
        .AddStaticProperty("unscaledDeltaTime", &engine::Time::unscaledDeltaTime)
        .AddStaticProperty("fixedTime", &engine::Time::fixedTime)
        .AddStaticProperty("fixedDeltaTime", &engine::Time::fixedDeltaTime)
        .AddStaticProperty("timeScale", &engine::Time::timeScale, &engine::Time::set_timeScale)
        .AddStaticProperty("frameCount", &engine::Time::frameCount)
        .AddStaticProperty("realtimeSinceStartup", &engine::Time::realtimeSinceStartup)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
