/*
 * Keeps a list of casters and, in each late update while IsFinished is set, fits the light camera
 * around them and copies its volume to the projector. The background may join the list first, so
 * that the same frame's fit includes it.
 */
#include "effects/ShadowProjector.h"

#include <algorithm>

#include "effects/ShadowUtils.h"

void ShadowProjector::SetShadowCaster(const std::shared_ptr<engine::Renderer>& renderer, bool isAdd) {
    if (isAdd) {
        shadowCasterList.push_back(renderer);
        return;
    }
    auto it = std::find(shadowCasterList.begin(), shadowCasterList.end(), renderer);
    // Takes out one entry per call, so a renderer added twice needs two removals.
    if (it != shadowCasterList.end()) shadowCasterList.erase(it);
}

engine::Bounds ShadowProjector::CasterBounds() const {
    engine::Bounds box;
    for (const auto& caster : shadowCasterList)
        if (engine::IsAlive(caster) && caster->gameObject()) box.Encapsulate(caster->bounds());
    box.extents += engine::Vector3{boundsOffset, boundsOffset, boundsOffset};
    return box;
}

void ShadowProjector::AddBackgroundRenderer() {
    // Cleared before the background check, so a request made without a background is spent too.
    isAddFish = false;
    if (!engine::IsAlive(bgSp)) return;
    if (auto renderer = bgSp->GetComponentInChildren<engine::Renderer>()) shadowCasterList.push_back(renderer);
}

void ShadowProjector::LateUpdate() {
    if (!IsFinished) return;
    if (isAddFish) AddBackgroundRenderer();
    if (!engine::IsAlive(lightCamera)) return;
    ShadowUtils::SetLightCamera(CasterBounds(), *lightCamera);
    // Must follow the fit, which overwrites farClipPlane. A background at local z 50 gives at
    // least 60, and the projector then reaches 1060.
    if (engine::IsAlive(bgSp))
        lightCamera->farClipPlane =
            std::max(lightCamera->farClipPlane, bgSp->transform()->localPosition().z + kBackgroundMargin);
    CopyToProjector();
}

void ShadowProjector::CopyToProjector() {
    if (!engine::IsAlive(projector)) return;
    projector->aspectRatio = lightCamera->aspect();
    projector->orthographicSize = lightCamera->orthographicSize;
    projector->nearClipPlane = lightCamera->nearClipPlane;
    projector->farClipPlane = lightCamera->farClipPlane + kProjectorReach;
}
