#pragma once
// A decaying momentum for drag-and-release effects: LerpMomentum starts it from an offset,
// then every frame (unscaled time) it fades as (1 - p)^2 over its duration; Rebound reverses
// and weakens chosen axes. With callbacks it reports each frame and its end, then disables
// itself. Main thread only.

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Vector3.h"

class UITweenSpring : public engine::Behaviour {
public:
    float MomentumAmount = 0.35f;
    float Strength = 9;
    float Duration = 0;  // seconds; used when > 0
    bool IsUseCallBack = false;
    engine::Vector3 Momentum;
    std::function<void(engine::Vector3)> OnUpdate;
    std::function<void()> OnMoveEnd;

    void LerpMomentum(engine::Vector3 offset);
    // type: bit 1 = x, 2 = y, 4 = z (1..7); other values do nothing.
    void Rebound(int type, float strength);
    static float Ease(float p) { return p * p - 2 * p + 1; }
    engine::Vector3 startMomentum() const { return _startMomentum; }

    const char* TypeName() const override { return "UITweenSpring"; }

    static void Describe(auto& d) {
        using S = UITweenSpring;
        d.Class("UITweenSpring", "A decaying momentum for drag-and-release effects", engine::BaseClass<engine::Behaviour>);
        d.Configured("MomentumAmount", "share of the offset the momentum starts at", &S::MomentumAmount);
        d.Configured("Strength", "decay rate: the momentum lasts MomentumAmount / Strength seconds", &S::Strength);
        d.Configured("Duration", "seconds the momentum lasts when above 0", &S::Duration);
        d.Configured("IsUseCallBack", "report each frame and the end, then disable", &S::IsUseCallBack);
        d.Field("Momentum", "the momentum now", &S::Momentum);
        d.Method("LerpMomentum", "starts the momentum from an offset", &S::LerpMomentum);
        d.Method("Rebound", "reverses and weakens the axes of bit set type (1 x, 2 y, 4 z)", &S::Rebound);
    }

protected:
    void Update() override;

private:
    engine::Vector3 _startMomentum;
    float _duration = 0;
    float _startTime = 0;  // seconds elapsed since LerpMomentum
};
