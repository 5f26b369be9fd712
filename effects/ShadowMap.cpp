/*
 * Hands the light camera's matrix, depth texture and clip planes to the renderer's material
 * through a late-update frame hook. Enabling adds the hook; disabling or destroying removes it.
 * Start picks up the material and the camera once, and BeforeDraw skips its work while either is
 * absent.
 */
#include "effects/ShadowMap.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

void ShadowMap::Start() {
    if (auto renderer = GetComponent<engine::MeshRenderer>()) mat = renderer->material();
    lightCamera = engine::Camera::FirstWithTag("LightCamera");
}

void ShadowMap::OnEnable() {
    // Drops a hook left from an earlier enable, so two never run for one component.
    RemoveDrawHook();
    // The frame is drawn after the late-update hooks; this one runs after every behaviour's
    // late update, so the light camera fitted this frame is the one handed on.
    std::weak_ptr<ShadowMap> self = std::static_pointer_cast<ShadowMap>(shared_from_this());
    // The weak pointer keeps the hook from holding the component alive.
    drawHook_ = engine::Engine::AddFrameHook(engine::FrameStage::LateUpdate, [self] {
        if (auto map = self.lock(); map && !map->IsDestroyed() && map->RendererDraws()) map->BeforeDraw();
    });
}

void ShadowMap::OnDisable() { RemoveDrawHook(); }

void ShadowMap::OnDestroy() { RemoveDrawHook(); }

void ShadowMap::RemoveDrawHook() {
    if (drawHook_ != 0) engine::Engine::RemoveFrameHook(drawHook_);
    // 0 means no hook, which makes repeated removal harmless.
    drawHook_ = 0;
}

bool ShadowMap::RendererDraws() const {
    const auto renderer = GetComponent<engine::MeshRenderer>();
    return renderer && renderer->enabled && gameObject() && gameObject()->activeInHierarchy();
}

void ShadowMap::BeforeDraw() {
    if (!mat || !engine::IsAlive(lightCamera)) return;
    const engine::Matrix4x4 projection =
        engine::Camera::DeviceProjectionMatrix(lightCamera->projectionMatrix(), /*intoTexture=*/true);
    // The view matrix applies first, then the projection, taking world points to the light's clip
    // space.
    mat->SetMatrix("_ViewProjectionMat", projection * lightCamera->worldToCameraMatrix());
    mat->SetTexture("_DepthMap", lightCamera->targetTexture);
    mat->SetFloat("_NearClip", lightCamera->nearClipPlane);
    mat->SetFloat("_FarClip", lightCamera->farClipPlane);
}
