/*
 * Declares one registration function per bound class, plus a single entry point that runs them all
 * on a given Lua state. A host normally needs only RegisterPlatformEngineLibrary; the separate
 * functions are declared here so that it can call definitions that live in other source files.
 * Binding another class takes three steps: define its function, declare it here, and add the call
 * to RegisterPlatformEngineLibrary.
 */
#pragma once
// The Lua bindings of the engine's classes, each defined beside its class in <Class>Lua.cpp
// and built into platform_engine_lua, so the engine library itself never needs Lua. Each
// binds one class under the "engine" namespace table. Main thread only.

namespace lua {
// A forward declaration is enough because the state is only passed by reference, which keeps Lua
// headers out of whatever includes this one. Source files that do the binding include
// platform/lua/LuaDescriber.h themselves.
class State;
}

namespace engine {

void RegisterVector2Bindings(lua::State& state);
void RegisterVector3Bindings(lua::State& state);
void RegisterVector4Bindings(lua::State& state);
void RegisterQuaternionBindings(lua::State& state);
void RegisterColorBindings(lua::State& state);
// Whoever calls these functions singly must run this one before those of classes derived from
// Object, as RegisterPlatformEngineLibrary does.
void RegisterObjectBindings(lua::State& state);
void RegisterTextAssetBindings(lua::State& state);
void RegisterDataAssetBindings(lua::State& state);
void RegisterTexture2DBindings(lua::State& state);
void RegisterAudioClipBindings(lua::State& state);
void RegisterPrefabBindings(lua::State& state);
void RegisterGameObjectBindings(lua::State& state);
void RegisterComponentBindings(lua::State& state);
void RegisterTransformBindings(lua::State& state);
void RegisterBehaviourBindings(lua::State& state);
void RegisterTimeBindings(lua::State& state);
void RegisterPlayerPrefsBindings(lua::State& state);
void RegisterApplicationBindings(lua::State& state);
void RegisterInputBindings(lua::State& state);
void RegisterScreenBindings(lua::State& state);
void RegisterDebugBindings(lua::State& state);
void RegisterBaseEventDataBindings(lua::State& state);
void RegisterPointerEventDataBindings(lua::State& state);
void RegisterAxisEventDataBindings(lua::State& state);
void RegisterEventBindings(lua::State& state);
void RegisterRectTransformBindings(lua::State& state);
void RegisterGraphicBindings(lua::State& state);
void RegisterTextBindings(lua::State& state);
void RegisterImageBindings(lua::State& state);
void RegisterSelectableBindings(lua::State& state);
void RegisterButtonBindings(lua::State& state);
void RegisterToggleBindings(lua::State& state);
void RegisterSliderBindings(lua::State& state);
void RegisterInputFieldBindings(lua::State& state);
void RegisterColliderBindings(lua::State& state);
void RegisterBoundsBindings(lua::State& state);
void RegisterRendererBindings(lua::State& state);
void RegisterSpriteRendererBindings(lua::State& state);
void RegisterRenderTextureBindings(lua::State& state);
void RegisterProjectorBindings(lua::State& state);
void RegisterAnimationCurveBindings(lua::State& state);
void RegisterCameraBindings(lua::State& state);
void RegisterEventSystemBindings(lua::State& state);
void RegisterContactEventsBindings(lua::State& state);
void RegisterAnimatorBindings(lua::State& state);
void RegisterSkeletonAnimationBindings(lua::State& state);
void RegisterSpriteAtlasBindings(lua::State& state);
void RegisterSkeletalGraphicBindings(lua::State& state);
// The order of declarations here is not the order of registration: this function is declared near
// the end but is called directly after RegisterImageBindings. Take the order from the body of
// RegisterPlatformEngineLibrary.
void RegisterRawImageBindings(lua::State& state);
void RegisterToggleGroupBindings(lua::State& state);
void RegisterScrollbarBindings(lua::State& state);
void RegisterDropdownBindings(lua::State& state);
void RegisterScrollRectBindings(lua::State& state);
void RegisterCanvasBindings(lua::State& state);
void RegisterCanvasGroupBindings(lua::State& state);
void RegisterMaskBindings(lua::State& state);
void RegisterCanvasRendererBindings(lua::State& state);
void RegisterCollider2DBindings(lua::State& state);
void RegisterPolygonCollider2DBindings(lua::State& state);
void RegisterEventTriggerBindings(lua::State& state);

// All of the above, base classes before the classes derived from them.
void RegisterPlatformEngineLibrary(lua::State& state);

}  // namespace engine
