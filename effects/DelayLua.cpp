// Delay as a component prefabs configure, with its one field for scripts.
#include "effects/Delay.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/lua/Binder.h"

namespace Corvane {

void RegisterDelayBindings(lua::State& state) {
    engine::ComponentRegistry::Register<Delay>("Delay").Field(
        "delayTime",
        [](Delay& d, const engine::Value& v) {
            d.delayTime = static_cast<float>(v.AsDouble());
            return v.IsNumber();
        },
        [](const Delay& d) { return engine::Value(d.delayTime); });
    lua::Binder(state).BeginClass<Delay, engine::Behaviour>("Delay").AddField("delayTime", &Delay::delayTime).EndClass();
}

}  // namespace Corvane
