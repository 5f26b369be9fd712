#pragma once
// Casts the shadows of a list of renderers through a projector: after every frame's updates,
// while fitting is on (IsFinished), the light camera is fitted around one box holding every
// caster (grown from an empty box at the world origin, widened by boundsOffset) and the
// projector takes the light camera's volume, reaching 1000 units further. The background's
// renderer can be added once (isAddFish). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Projector.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Renderer.h"

class ShadowProjector : public engine::Behaviour {
public:
    static constexpr float kProjectorReach = 1000;
    static constexpr float kBackgroundMargin = 10;

    std::shared_ptr<engine::Projector> projector;
    std::shared_ptr<engine::Camera> lightCamera;
    std::shared_ptr<engine::RenderTexture> shadowTex;
    std::shared_ptr<engine::Camera> mainCamera;
    std::vector<std::shared_ptr<engine::Renderer>> shadowCasterList;
    std::shared_ptr<engine::Component> boundsCollider;
    std::shared_ptr<engine::GameObject> bgSp;
    float boundsOffset = 0;
    std::string shadowReplaceShader;
    bool IsFinished = false;
    bool isAddFish = false;

    // Adds `renderer` to the casters, or removes its first entry.
    void SetShadowCaster(const std::shared_ptr<engine::Renderer>& renderer, bool isAdd);
    void SetBlackGround(std::shared_ptr<engine::GameObject> bg) { bgSp = std::move(bg); }
    // The box around every caster still there, from the origin, widened by boundsOffset.
    engine::Bounds CasterBounds() const;

    const char* TypeName() const override { return "ShadowProjector"; }

protected:
    void LateUpdate() override;

private:
    void AddBackgroundRenderer();
    void CopyToProjector();
};
