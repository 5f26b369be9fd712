// Lua bindings of the shadow pieces: ShadowUtils' light-camera fits, CreateDepthMap, ShadowMap
// and the projector set-up scripts configure (ShadowProjector).
#include "effects/ShadowUtils.h"

#include "effects/CreateDepthMap.h"
#include "effects/EffectsBindingsLua.h"
#include "effects/ShadowMap.h"
#include "effects/ShadowProjector.h"
#include "platform/engine/Camera.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// Binds these classes without a namespace. SetLightCamera has two forms, told apart by the first
// argument: a box or the main camera. The fit functions that return a projection are not bound.
// ShadowMap's lightCamera is worth setting only after its Start, which replaces the field with the
// tagged camera. ShadowProjector's fields are read in its late update, so a script can fill in the
// cameras, projector and casters first and set IsFinished last; isAddFish waits until then as
// well.
void RegisterShadowBindings(lua::State& state) {
    lua::Binder(state)
        .BeginClass<ShadowUtils>("ShadowUtils")
        .AddStaticFunction(
            "SetLightCamera",
            [](const engine::Bounds& bounds, const std::shared_ptr<engine::Camera>& light) {
                // The C++ function takes a reference, so a null light has to be stopped here and
                // the call does nothing.
                if (light) ShadowUtils::SetLightCamera(bounds, *light);
            },
            [](const std::shared_ptr<engine::Camera>& main, const std::shared_ptr<engine::Camera>& light) {
                // Both cameras are dereferenced, so one null is enough to skip the fit.
                if (main && light) ShadowUtils::SetLightCamera(*main, *light);
            })
        .EndClass()
        .BeginClass<CreateDepthMap, engine::Behaviour>("CreateDepthMap")
        .AddField("lightCamera", &CreateDepthMap::lightCamera)
        .AddField("mainCamera", &CreateDepthMap::mainCamera)
        .AddField("depthMapShader", &CreateDepthMap::depthMapShader)
        .EndClass()
        .BeginClass<ShadowMap, engine::Behaviour>("ShadowMap")
        .AddField("lightCamera", &ShadowMap::lightCamera)
        .EndClass()
        .BeginClass<ShadowProjector, engine::Behaviour>("ShadowProjector")
        .AddField("projector", &ShadowProjector::projector)
        .AddField("lightCamera", &ShadowProjector::lightCamera)
        .AddField("shadowTex", &ShadowProjector::shadowTex)
        .AddField("mainCamera", &ShadowProjector::mainCamera)
        .AddField("shadowCasterList", &ShadowProjector::shadowCasterList)
        .AddField("bgSp", &ShadowProjector::bgSp)
        .AddField("boundsOffset", &ShadowProjector::boundsOffset)
        .AddField("shadowReplaceShader", &ShadowProjector::shadowReplaceShader)
        .AddField("IsFinished", &ShadowProjector::IsFinished)
        .AddField("isAddFish", &ShadowProjector::isAddFish)
        .AddMethod("SetShadowCaster", &ShadowProjector::SetShadowCaster)
        .AddMethod("SetBlackGround", &ShadowProjector::SetBlackGround)
        .EndClass();
}

}  // namespace Corvane
