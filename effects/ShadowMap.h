#pragma once
// Feeds a shadow-receiving material: just before each frame is drawn, while the mesh renderer on
// its object draws, the renderer's material gets the light camera's device view-projection
// matrix ("_ViewProjectionMat", for drawing into a texture), its depth picture ("_DepthMap")
// and its clip planes ("_NearClip", "_FarClip"). The light camera is the first camera tagged
// "LightCamera" at start; without one nothing is set. Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Material.h"

class ShadowMap : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> mat;
    std::shared_ptr<engine::Camera> lightCamera;

    // Sets the material's parameters when both exist. The frame loop calls it after the
    // frame's late updates, where the light camera has had its fit.
    void BeforeDraw();

    const char* TypeName() const override { return "ShadowMap"; }

    static void Describe(auto& d) {
        d.Class("ShadowMap", "Feeds the light camera's matrices and depth picture to a receiving material",
                engine::BaseClass<engine::Behaviour>);
        d.Field("mat", "the material of the mesh renderer on the object, taken at start", &ShadowMap::mat);
        d.Field("lightCamera", "the first camera tagged \"LightCamera\", taken at start", &ShadowMap::lightCamera);
    }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool RendererDraws() const;
    void RemoveDrawHook();

    int drawHook_ = 0;
};
