// Lua binding of RandomPlantAni.
#include "effects/RandomPlantAni.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterRandomPlantAniBindings(lua::State& state) {
    lua::BindDescribed<RandomPlantAni>(state);
}

}  // namespace Corvane
