// Lua binding of Vector2.
// Value types cross as objects copied on each read; scripts make new ones with Vector2.New(x, y).
#include "platform/engine/Vector2.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterVector2Bindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Vector2>("Vector2")
        .SetToString([](const Vector2& v) { return lua::ValueText("Vector2", {v.x, v.y}); })
        .AddFactory([](std::optional<float> x, std::optional<float> y) {
            return std::make_shared<Vector2>(Vector2{x.value_or(0), y.value_or(0)});
        })
        .AddField("x", &Vector2::x)
        .AddField("y", &Vector2::y)
        .AddProperty("magnitude", &Vector2::magnitude)
        .AddStaticProperty("zero", [] { return Vector2::zero(); })
        .AddStaticProperty("one", [] { return Vector2::one(); })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
