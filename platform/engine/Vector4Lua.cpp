// Lua binding of Vector4.
#include "platform/engine/Vector4.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Exposes construction, text form and the four components only; Vector4 defines no arithmetic to
// bind, so scripts combine vectors component by component.
void RegisterVector4Bindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Vector4>("Vector4")
        .SetToString([](const Vector4& v) { return lua::ValueText("Vector4", {v.x, v.y, v.z, v.w}); })
        .AddFactory([](std::optional<float> x, std::optional<float> y, std::optional<float> z, std::optional<float> w) {
            // Each absent component becomes 0, matching the struct's own defaults: x = 1, y = 2
            // alone gives (1, 2, 0, 0).
            return std::make_shared<Vector4>(x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(0));
        })
        .AddField("x", &Vector4::x)
        .AddField("y", &Vector4::y)
        .AddField("z", &Vector4::z)
        .AddField("w", &Vector4::w)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
