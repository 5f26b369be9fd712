#pragma once
// A particle system's settings the framework scales and the play state: start size, rotation
// and speed (one value or per axis), gravity, and how transform scale applies. Nothing is
// simulated. Main thread only.

#include "platform/engine/Component.h"

namespace engine {

enum class ParticleScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };

class ParticleSystem : public Component {
public:
    bool startSize3D = false;
    float startSizeMultiplier = 1;
    float startSizeXMultiplier = 1, startSizeYMultiplier = 1, startSizeZMultiplier = 1;
    bool startRotation3D = false;
    float startRotationMultiplier = 0;
    float startRotationXMultiplier = 0, startRotationYMultiplier = 0, startRotationZMultiplier = 0;
    float startSpeedMultiplier = 5;
    float gravityModifierMultiplier = 0;
    ParticleScalingMode scalingMode = ParticleScalingMode::Local;
    bool playOnAwake = true;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    const char* TypeName() const override { return "ParticleSystem"; }

private:
    bool playing_ = false;
};

}  // namespace engine
