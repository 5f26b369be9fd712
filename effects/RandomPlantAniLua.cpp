// Lua binding of RandomPlantAni.
#include "effects/RandomPlantAni.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// Exposes the component to scripts with its state list, which is split only in Start; later edits
// have no effect.
void RegisterRandomPlantAniBindings(lua::State& state) {
    lua::Binder(state)
        .BeginClass<RandomPlantAni, engine::Behaviour>("RandomPlantAni")
        .AddField("aniStr", &RandomPlantAni::aniStr)
        .EndClass();
}

}  // namespace Corvane
