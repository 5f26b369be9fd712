/*
 * Update derives Momentum from _startMomentum and the elapsed time, not from the previous frame,
 * so a Rebound shows at the next Update.
 */
#include "ui/UITweenSpring.h"

#include "platform/engine/Time.h"

void UITweenSpring::LerpMomentum(engine::Vector3 offset) {
    Momentum = _startMomentum = offset * MomentumAmount;
    _startTime = 0;
    _duration = Strength != 0 ? MomentumAmount / Strength : 0;
}

void UITweenSpring::Rebound(int type, float strength) {
    if (type < 1 || type > 7) return;
    // The bits combine: type 5 with strength 0.5 turns (4, 2, 6) into (-2, 2, -3).
    if (type & 1) _startMomentum.x *= -strength;
    if (type & 2) _startMomentum.y *= -strength;
    if (type & 4) _startMomentum.z *= -strength;
}

void UITweenSpring::Update() {
    _startTime += static_cast<float>(engine::Time::unscaledDeltaTime());
    const float D = Duration > 0 ? Duration : _duration;
    // No duration: the momentum is spent at once (p = 1) rather than divided by zero.
    const float p = D > 0 ? _startTime / D : 1;
    const float factor = Ease(p);
    if (!IsUseCallBack) {
        // Past p = 1 the curve climbs again (Ease(2) is 1), hence the explicit zero.
        Momentum = p < 1 ? _startMomentum * factor : engine::Vector3::zero();
        return;
    }
    if (_startTime < D) {
        Momentum = _startMomentum * factor;
        if (OnUpdate) OnUpdate(Momentum);
        return;
    }
    // Disabled before the callback, so OnMoveEnd may enable it again.
    set_enabled(false);
    Momentum = engine::Vector3::zero();
    if (OnMoveEnd) OnMoveEnd();
}
