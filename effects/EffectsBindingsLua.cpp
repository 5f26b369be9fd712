// The effects' bindings in one call.
#include "effects/EffectsBindingsLua.h"

#include "effects/EffectsComponentTypes.h"

namespace Corvane {

void RegisterEffectsLibrary(lua::State& state) {
    // Takes no Lua state: it fills the engine's component registry, which prefabs use, rather than
    // the script side.
    RegisterEffectsComponentTypes();
    RegisterActionSequenceBindings(state);
    RegisterActionSequenceSystemBindings(state);
    RegisterActionSequenceSystemExBindings(state);
    RegisterFrameAnimationBindings(state);
    RegisterSpriteAnimationClipBindings(state);
    // SpriteAnimation is the base of ImageAnimation and SpriteRendererAnimation, so it has to come
    // before both.
    RegisterSpriteAnimationBindings(state);
    RegisterImageAnimationBindings(state);
    RegisterSpriteRendererAnimationBindings(state);
    RegisterAnimationCurveContainerBindings(state);
    RegisterShadowBindings(state);
    // MsgEvent precedes AnimatorEventDatas, whose methods take and return it, and that precedes
    // the handler holding it.
    RegisterMsgEventBindings(state);
    RegisterAnimatorEventDatasBindings(state);
    RegisterAnimatorEventHandlerBindings(state);
    RegisterAniEventBindings(state);
    RegisterRolePropertyBindings(state);
    RegisterDelayBindings(state);
    RegisterDelayPlayFrameBindings(state);
    RegisterRandomPlantAniBindings(state);
    RegisterMaterialAmbienceBindings(state);
}

}  // namespace Corvane
