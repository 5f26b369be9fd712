#pragma once
// Scales the particle effects below an object by one multiplier: start size, gravity and
// start speed of every system not scaled by its hierarchy, and optionally the object itself.
// Setting the multiplier back restores what the effects started with. Main thread only.

#include "platform/engine/Behaviour.h"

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

private:
    float _scaleMultiplier = 1;
};

}  // namespace GameLogic
