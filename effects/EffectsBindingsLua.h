#pragma once
// The Lua bindings of the effects' classes, each beside its class in <Class>Lua.cpp and built
// into effects_lua. The components also become known to prefabs and AddComponent by name.
// Main thread only.

namespace lua {
class State;
}

namespace Corvane {

void RegisterActionSequenceBindings(lua::State& state);
void RegisterActionSequenceSystemBindings(lua::State& state);
void RegisterActionSequenceSystemExBindings(lua::State& state);
void RegisterFrameAnimationBindings(lua::State& state);
void RegisterSpriteAnimationClipBindings(lua::State& state);
void RegisterSpriteAnimationBindings(lua::State& state);
void RegisterImageAnimationBindings(lua::State& state);
void RegisterSpriteRendererAnimationBindings(lua::State& state);
void RegisterAnimationCurveContainerBindings(lua::State& state);
// ShadowUtils, CreateDepthMap, ShadowMap and ShadowProjector.
void RegisterShadowBindings(lua::State& state);
void RegisterMsgEventBindings(lua::State& state);
void RegisterAnimatorEventDatasBindings(lua::State& state);
void RegisterAnimatorEventHandlerBindings(lua::State& state);
void RegisterAniEventBindings(lua::State& state);
void RegisterRolePropertyBindings(lua::State& state);
void RegisterDelayBindings(lua::State& state);
void RegisterDelayPlayFrameBindings(lua::State& state);
void RegisterRandomPlantAniBindings(lua::State& state);
// UVScroll, UVMove, Wind, FaceControl and CameraTween.
void RegisterMaterialAmbienceBindings(lua::State& state);

// All of the above, in the order their base classes need.
void RegisterEffectsLibrary(lua::State& state);

}  // namespace Corvane
