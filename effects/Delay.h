#pragma once
// Delayed appearance: at start hides its object's own UI graphics and every child, and shows
// them again after `delayTime` seconds. The object itself stays active, so this behaviour can
// bring them back; children and graphics that were already hidden stay hidden. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Routine.h"

namespace engine {
class Graphic;
}

class Delay : public engine::Behaviour {
public:
    float delayTime = 1;

    const char* TypeName() const override { return "Delay"; }

    static void Describe(auto& d) {
        d.Class("Delay", "Hides its object's graphics and children at start and shows them later",
                engine::BaseClass<engine::Behaviour>);
        d.Configured("delayTime", "seconds before showing them again", &Delay::delayTime);
    }

protected:
    void Start() override;

private:
    engine::Routine ShowAfterDelay();
    void Hide();
    void Show();

    std::vector<std::weak_ptr<engine::GameObject>> hiddenChildren_;
    std::vector<std::weak_ptr<engine::Graphic>> hiddenGraphics_;
};
