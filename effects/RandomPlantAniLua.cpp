// RandomPlantAni as a component prefabs configure, with its field for scripts.
#include "effects/RandomPlantAni.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/lua/Binder.h"

namespace Corvane {

void RegisterRandomPlantAniBindings(lua::State& state) {
    engine::ComponentRegistry::Register<RandomPlantAni>("RandomPlantAni")
        .Field("aniStr", [](RandomPlantAni& r, const engine::Value& v) { r.aniStr = v.AsString(); return v.IsString(); },
               [](const RandomPlantAni& r) { return engine::Value(r.aniStr); });
    lua::Binder(state)
        .BeginClass<RandomPlantAni, engine::Behaviour>("RandomPlantAni")
        .AddField("aniStr", &RandomPlantAni::aniStr)
        .EndClass();
}

}  // namespace Corvane
