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
#include "platform/engine/DescribeTags.h"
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

    static void Describe(auto& d) {
        using P = ShadowProjector;
        d.Class("ShadowProjector", "Casts the shadows of a list of renderers through a projector",
                engine::BaseClass<engine::Behaviour>);
        d.Configured("projector", "the projector casting the shadow", &P::projector);
        d.Configured("lightCamera", "the light camera fitted around the casters", &P::lightCamera);
        d.Configured("shadowTex", "the picture the light camera draws", &P::shadowTex);
        d.Configured("mainCamera", "the scene's main camera", &P::mainCamera);
        d.Configured("shadowCasterList", "the renderers casting shadows", &P::shadowCasterList);
        d.Configured("boundsCollider", "a collider marking the shadowed area", &P::boundsCollider);
        d.Configured("bgSp", "the background object", &P::bgSp);
        d.Configured("boundsOffset", "widens the casters' box on every side", &P::boundsOffset);
        d.Configured("shadowReplaceShader", "name of the shader the light camera draws the casters with",
                     &P::shadowReplaceShader);
        d.Configured("IsFinished", "fits the light camera and projector after every frame", &P::IsFinished);
        d.Configured("isAddFish", "adds the background's renderer to the casters once", &P::isAddFish);
        d.Method("SetShadowCaster", "adds the renderer to the casters, or removes it", &P::SetShadowCaster);
        d.Method("SetBlackGround", "sets the background object", &P::SetBlackGround);
    }

protected:
    void LateUpdate() override;

private:
    void AddBackgroundRenderer();
    void CopyToProjector();
};
