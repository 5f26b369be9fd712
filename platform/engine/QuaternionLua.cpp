// Lua binding of Quaternion.
#include "platform/engine/Quaternion.h"

#include <memory>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterQuaternionBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Quaternion>("Quaternion")
        .SetToString([](const Quaternion& v) { return lua::ValueText("Quaternion", {v.x, v.y, v.z, v.w}); })
        .AddFactory([](float x, float y, float z, float w) { return std::make_shared<Quaternion>(x, y, z, w); })
        .AddField("x", &Quaternion::x)
        .AddField("y", &Quaternion::y)
        .AddField("z", &Quaternion::z)
        .AddField("w", &Quaternion::w)
        .AddStaticProperty("identity", [] { return Quaternion::identity(); })
        .AddStaticFunction("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
