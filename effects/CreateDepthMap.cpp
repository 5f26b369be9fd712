/*
 * Prepares the object's camera once in Start and then, in every LateUpdate, has ShadowUtils fit it
 * to the main camera; the result is drawn into the camera's target texture.
 */
#include "effects/CreateDepthMap.h"

#include "app/BaseLogger.h"
#include "effects/ShadowUtils.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Screen.h"

void CreateDepthMap::Start() {
    lightCamera = GetComponent<engine::Camera>();
    if (lightCamera)
        SetUpLightCamera(*lightCamera);
    else
        GameCore::BaseLogger::LogError("CreateDepthMap " + objectName() + ": no camera on the object");
    mainCamera = engine::Camera::FirstWithTag("MainCamera");
}

void CreateDepthMap::SetUpLightCamera(engine::Camera& camera) const {
    camera.rendersDepth = true;
    camera.clearMode = engine::CameraClearMode::SolidColor;
    camera.backgroundColor = engine::Color::white();
    camera.ReplaceShaders(depthMapShader, "RenderType");
    // Sized once, so a later change of screen size does not reach this texture.
    camera.targetTexture = std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height(), 0,
                                                                    engine::RenderTextureFormat::Rgba8, "DepthMap");
}

void CreateDepthMap::LateUpdate() {
    // Either camera may be missing, or destroyed while the shared pointer still holds it, so both
    // are checked each frame.
    if (engine::IsAlive(lightCamera) && engine::IsAlive(mainCamera)) ShadowUtils::SetLightCamera(*mainCamera, *lightCamera);
}
