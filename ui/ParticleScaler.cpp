/*
 * Rescaling is relative: the live values are multiplied by the ratio of new to stored multiplier,
 * so _scaleMultiplier must match what the effects currently carry. The setter filters out an
 * unchanged value and passes the rest to SetParticleScaler, which records the new multiplier last.
 */
#include "ui/ParticleScaler.h"

#include <cmath>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"

namespace GameLogic {

void ParticleScaler::set_ScaleMultiplier(float value) {
    // A NaN fails this comparison and is dropped here without a log.
    if (std::fabs(value - _scaleMultiplier) > std::numeric_limits<float>::denorm_min()) SetParticleScaler(value);
}

void ParticleScaler::SetParticleScaler(float psScaler) {
    if (_scaleMultiplier == 0 || !std::isfinite(psScaler)) {
        // From 0 no ratio brings the effects back; refuse rather than write NaN sizes.
        engine::Debug::LogError("ParticleScaler: cannot rescale from a multiplier of 0 or to a non-number");
        return;
    }
    // Going from 2 to 3 gives k = 1.5: a start size of 4, already doubled from 2, becomes 6.
    const float k = psScaler / _scaleMultiplier;
    for (const auto& ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (ps->scalingMode == engine::ParticleScalingMode::Hierarchy) continue;
        ps->Stop();
        if (isPsStartSizeScale) ps->startSizeMultiplier *= k;
        if (isPsGravityScale) ps->gravityModifierMultiplier *= k;
        if (isPsStartSpeedScale) ps->startSpeedMultiplier *= k;
        ps->Play();
    }
    if (isTransformScale) {
        engine::Transform* t = gameObject()->transform();
        t->set_localScale(t->localScale() * k);
    }
    _scaleMultiplier = psScaler;
}

}  // namespace GameLogic
