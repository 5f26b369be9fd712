// Lua binding of AnimationCurve: scripts read designers' curves and may build simple ones.
#include "platform/engine/AnimationCurve.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Every way a script creates a curve here makes a new shared object, so AddKey on one curve leaves
// the others as they were.
void RegisterAnimationCurveBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<AnimationCurve>("AnimationCurve")
        .AddFactory([] { return std::make_shared<AnimationCurve>(); })
        .AddStaticFunction("Linear", [](float t0, float v0, float t1, float v1) {
            // Linear returns a plain value, which is moved into shared ownership for the script.
            return std::make_shared<AnimationCurve>(AnimationCurve::Linear(t0, v0, t1, v1));
        })
        .AddStaticFunction("EaseInOut", [](float t0, float v0, float t1, float v1) {
            return std::make_shared<AnimationCurve>(AnimationCurve::EaseInOut(t0, v0, t1, v1));
        })
        .AddMethod("Evaluate", &AnimationCurve::Evaluate)
        // A key (time, value, optional slopes); returns its index.
        .AddMethod("AddKey",
                   [](AnimationCurve& c, float time, float value, std::optional<float> in, std::optional<float> out) {
                       // An omitted slope is 0, so keys added with only a time and value ease in
                       // and out as EaseInOut does, not in straight lines. The index counts from
                       // 0: the first key of an empty curve returns 0.
                       return c.AddKey({time, value, in.value_or(0), out.value_or(0)});
                   })
        .AddProperty("length", &AnimationCurve::length)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
