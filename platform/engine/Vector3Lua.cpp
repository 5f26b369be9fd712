// Lua binding of Vector3.
// Value types cross as objects copied on each read; scripts make new ones with Vector3.New(x, y, z).
#include "platform/engine/Vector3.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Builds the script-side class in one chain, so the order matters: members added between
// BeginClass and EndClass belong to Vector3, and the namespace closes last. Add, Sub and Mul take
// their operands as const and return a new vector, so a script must keep the result; the vector it
// was called on stays as it was.
void RegisterVector3Bindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Vector3>("Vector3")
        .SetToString([](const Vector3& v) { return lua::ValueText("Vector3", {v.x, v.y, v.z}); })
        .AddFactory([](std::optional<float> x, std::optional<float> y, std::optional<float> z) {
            // An absent component becomes 0: x = 1 with y and z empty gives (1, 0, 0). The object
            // is created on the heap under a shared_ptr, so its lifetime is counted and not tied
            // to this call.
            return std::make_shared<Vector3>(Vector3{x.value_or(0), y.value_or(0), z.value_or(0)});
        })
        .AddField("x", &Vector3::x)
        .AddField("y", &Vector3::y)
        .AddField("z", &Vector3::z)
        .AddProperty("magnitude", &Vector3::magnitude)
        .AddMethod("Add", [](const Vector3& a, const Vector3& o) { return a + o; })
        .AddMethod("Sub", [](const Vector3& a, const Vector3& o) { return a - o; })
        .AddMethod("Mul", [](const Vector3& a, float s) { return a * s; })
        .AddMethod("Equals", [](const Vector3& a, const Vector3& o) { return a == o; })
        .AddStaticProperty("zero", [] { return Vector3::zero(); })
        .AddStaticProperty("one", [] { return Vector3::one(); })
        .AddStaticProperty("up", [] { return Vector3::up(); })
        .AddStaticProperty("right", [] { return Vector3::right(); })
        .AddStaticProperty("forward", [] { return Vector3::forward(); })
        .AddStaticFunction("Distance", [](const Vector3& a, const Vector3& o) { return Vector3::Distance(a, o); })
        .AddStaticFunction("Dot", [](const Vector3& a, const Vector3& o) { return Vector3::Dot(a, o); })
        .AddStaticFunction("Lerp", [](const Vector3& a, const Vector3& o, float t) { return Vector3::Lerp(a, o, t); })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
