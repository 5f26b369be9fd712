#pragma once
// Scales the particle effects below an object by one multiplier: start size, gravity and
// start speed of every system not scaled by its hierarchy, and optionally the object itself.
// Setting the multiplier back restores what the effects started with. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

namespace GameLogic {

class ParticleScaler : public engine::Behaviour {
public:
    bool isTransformScale = true;
    bool isPsStartSizeScale = true;
    bool isPsGravityScale = true;
    bool isPsStartSpeedScale = true;

    float ScaleMultiplier() const { return _scaleMultiplier; }
    // Re-scales when the value differs from the current one.
    void set_ScaleMultiplier(float value);
    void SetParticleScaler(float psScaler);

    const char* TypeName() const override { return "ParticleScaler"; }

    static void Describe(auto& d) {
        using P = ParticleScaler;
        d.Class("GameLogic.ParticleScaler", "Scales the particle effects below an object by one multiplier",
                engine::BaseClass<engine::Behaviour>);
        d.Configured("_scaleMultiplier", "the multiplier the effects are at now (setting it scales nothing)",
                     &P::_scaleMultiplier);
        d.Configured("isTransformScale", "the object's own scale follows the multiplier", &P::isTransformScale);
        d.Configured("isPsStartSizeScale", "start sizes follow the multiplier", &P::isPsStartSizeScale);
        d.Configured("isPsGravityScale", "gravity follows the multiplier", &P::isPsGravityScale);
        d.Configured("isPsStartSpeedScale", "start speeds follow the multiplier", &P::isPsStartSpeedScale);
        d.Property("ScaleMultiplier", "the multiplier; setting another value re-scales the effects", &P::ScaleMultiplier,
                   &P::set_ScaleMultiplier);
        d.Method("SetParticleScaler", "re-scales the effects from the current multiplier to this one", &P::SetParticleScaler);
    }

private:
    float _scaleMultiplier = 1;
};

}  // namespace GameLogic
