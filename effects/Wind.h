#pragma once
// A gust on foliage: when enabled, every material's "_Speed" goes to maxSpeed at once and back
// to minSpeed after `duration` seconds, and the behaviour disables itself, so enabling it again
// makes the next gust. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Material.h"
#include "platform/engine/Routine.h"

class Wind : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Material>> materials;
    float duration = 5;
    float minSpeed = 3;
    float maxSpeed = 10;

    // Disables the behaviour (the gust in progress still calms down on time).
    void Reset() { set_enabled(false); }

    const char* TypeName() const override { return "Wind"; }

    static void Describe(auto& d) {
        d.Class("Wind", "A gust on foliage materials each time it is enabled", engine::BaseClass<engine::Behaviour>);
        d.Configured("materials", "the materials whose \"_Speed\" the gust sets", &Wind::materials);
        d.Configured("duration", "seconds the gust lasts", &Wind::duration);
        d.Configured("minSpeed", "speed when calm", &Wind::minSpeed);
        d.Configured("maxSpeed", "speed during the gust", &Wind::maxSpeed);
        d.Method("Reset", "disables the behaviour; the gust in progress still calms down", &Wind::Reset);
    }

protected:
    void OnEnable() override;

private:
    engine::Routine Calm();
    void SetSpeed(float speed);

    std::shared_ptr<engine::Coroutine> gust_;
};
