// The engine's bindings in one call, in the order their base classes need.
#include "platform/engine/PlatformEngineBindingsLua.h"

namespace engine {

// Runs each binding once on the same state, and the sequence of calls is the only thing that keeps
// base classes ahead of derived ones. A new class needs its call placed below that of its base;
// leaving the call out still compiles, but this function then does not bind the class.
void RegisterPlatformEngineLibrary(lua::State& state) {
    RegisterVector2Bindings(state);
    RegisterVector3Bindings(state);
    RegisterVector4Bindings(state);
    RegisterQuaternionBindings(state);
    RegisterColorBindings(state);
    // Object has to precede the assets, GameObject and Component that follow, since it is the base
    // of them all.
    RegisterObjectBindings(state);
    RegisterTextAssetBindings(state);
    RegisterDataAssetBindings(state);
    RegisterTexture2DBindings(state);
    RegisterAudioClipBindings(state);
    RegisterPrefabBindings(state);
    RegisterGameObjectBindings(state);
    // Component comes after Object, its base, and ahead of the component classes further down.
    RegisterComponentBindings(state);
    RegisterTransformBindings(state);
    RegisterBehaviourBindings(state);
    RegisterTimeBindings(state);
    RegisterPlayerPrefsBindings(state);
    RegisterApplicationBindings(state);
    // Input has no base class and describes only static members, so no inheritance ties it to this
    // position.
    RegisterInputBindings(state);
    RegisterScreenBindings(state);
    RegisterDebugBindings(state);
    RegisterBaseEventDataBindings(state);
    RegisterPointerEventDataBindings(state);
    RegisterAxisEventDataBindings(state);
    RegisterEventBindings(state);
    RegisterRectTransformBindings(state);
    RegisterGraphicBindings(state);
    RegisterTextBindings(state);
    RegisterImageBindings(state);
    RegisterRawImageBindings(state);
    RegisterSelectableBindings(state);
    RegisterButtonBindings(state);
    RegisterToggleBindings(state);
    RegisterToggleGroupBindings(state);
    RegisterSliderBindings(state);
    RegisterScrollbarBindings(state);
    RegisterInputFieldBindings(state);
    RegisterDropdownBindings(state);
    RegisterScrollRectBindings(state);
    RegisterCanvasBindings(state);
    RegisterCanvasGroupBindings(state);
    RegisterMaskBindings(state);
    RegisterCanvasRendererBindings(state);
    RegisterColliderBindings(state);
    RegisterCollider2DBindings(state);
    RegisterPolygonCollider2DBindings(state);
    RegisterBoundsBindings(state);
    RegisterRendererBindings(state);
    RegisterSpriteRendererBindings(state);
    RegisterRenderTextureBindings(state);
    RegisterProjectorBindings(state);
    RegisterAnimationCurveBindings(state);
    RegisterCameraBindings(state);
    RegisterEventSystemBindings(state);
    RegisterEventTriggerBindings(state);
    RegisterContactEventsBindings(state);
    RegisterAnimatorBindings(state);
    RegisterSkeletonAnimationBindings(state);
    RegisterSpriteAtlasBindings(state);
    RegisterSkeletalGraphicBindings(state);
}

}  // namespace engine
