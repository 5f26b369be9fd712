// Lua binding of Bounds: a value type copied on each read; Bounds.New(center, size).
#include "platform/engine/Bounds.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Scripts can write center and extents; size, min and max are computed from those two on each read
// and have no setter. Encapsulate takes either a box or a point.
void RegisterBoundsBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Bounds>("Bounds")
        .SetToString([](const Bounds& b) {
            // Shows the centre and then the half-extents, not the full size.
            return lua::ValueText("Bounds", {b.center.x, b.center.y, b.center.z, b.extents.x, b.extents.y, b.extents.z});
        })
        .AddFactory([](std::optional<Vector3> center, std::optional<Vector3> size) {
            // A missing argument counts as the zero vector. The constructor halves size, so a size
            // of (2, 4, 6) is stored as extents (1, 2, 3).
            return std::make_shared<Bounds>(center.value_or(Vector3{}), size.value_or(Vector3{}));
        })
        .AddField("center", &Bounds::center)
        .AddField("extents", &Bounds::extents)
        .AddProperty("size", &Bounds::size)
        .AddProperty("min", &Bounds::min)
        .AddProperty("max", &Bounds::max)
        .AddMethod(
            "Encapsulate", [](Bounds& b, const Bounds& other) { b.Encapsulate(other); },
            [](Bounds& b, const Vector3& point) { b.Encapsulate(point); })
        .AddMethod("Contains", &Bounds::Contains)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
