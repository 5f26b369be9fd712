// DelayPlayFrame as a component prefabs configure, with its fields for scripts.
#include "effects/DelayPlayFrame.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/lua/Binder.h"

namespace Corvane {

void RegisterDelayPlayFrameBindings(lua::State& state) {
    using engine::Value;
    engine::ComponentRegistry::Register<DelayPlayFrame>("DelayPlayFrame")
        .Field("delayA", [](DelayPlayFrame& d, const Value& v) { d.delayA = static_cast<float>(v.AsDouble()); return v.IsNumber(); },
               [](const DelayPlayFrame& d) { return Value(d.delayA); })
        .Field("delayB", [](DelayPlayFrame& d, const Value& v) { d.delayB = static_cast<float>(v.AsDouble()); return v.IsNumber(); },
               [](const DelayPlayFrame& d) { return Value(d.delayB); });
    lua::Binder(state)
        .BeginClass<DelayPlayFrame, engine::Behaviour>("DelayPlayFrame")
        .AddField("delayA", &DelayPlayFrame::delayA)
        .AddField("delayB", &DelayPlayFrame::delayB)
        .EndClass();
}

}  // namespace Corvane
