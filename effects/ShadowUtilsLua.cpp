// Lua bindings of the shadow pieces: ShadowUtils' light-camera fits, CreateDepthMap, ShadowMap
// and the projector set-up scripts configure (ShadowProjector).
#include "effects/ShadowUtils.h"

#include "effects/CreateDepthMap.h"
#include "effects/EffectsBindingsLua.h"
#include "effects/ShadowMap.h"
#include "effects/ShadowProjector.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterShadowBindings(lua::State& state) {
    lua::BindDescribed<ShadowUtils>(state);
    lua::BindDescribed<CreateDepthMap>(state);
    lua::BindDescribed<ShadowMap>(state);
    lua::BindDescribed<ShadowProjector>(state);
}

}  // namespace Corvane
