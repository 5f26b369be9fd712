#pragma once
// Turns the camera on its object into the light camera that draws the shadow casters' depth:
// at start it is set to draw depth with the configured depth shader in place of every shader
// carrying a "RenderType" tag, clearing to white, into a new screen-sized colour texture with
// no depth buffer; after every frame's updates it is fitted around the main camera's view.
// Main thread only.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/DescribeTags.h"

class CreateDepthMap : public engine::Behaviour {
public:
    std::shared_ptr<engine::Camera> lightCamera;
    // The first camera tagged "MainCamera" when the behaviour starts.
    std::shared_ptr<engine::Camera> mainCamera;
    // The name of the replacement shader that writes depth.
    std::string depthMapShader;

    const char* TypeName() const override { return "CreateDepthMap"; }

    static void Describe(auto& d) {
        using C = CreateDepthMap;
        d.Class("CreateDepthMap", "Makes the camera on its object draw the shadow casters' depth", engine::BaseClass<engine::Behaviour>);
        d.Field("lightCamera", "the camera on the same object, taken at start", &C::lightCamera);
        d.Field("mainCamera", "the first camera tagged \"MainCamera\", taken at start", &C::mainCamera);
        d.Configured("depthMapShader", "name of the replacement shader that writes depth", &C::depthMapShader);
    }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void SetUpLightCamera(engine::Camera& camera) const;
};
