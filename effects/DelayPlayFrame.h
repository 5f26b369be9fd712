#pragma once
// Starts an image animation after a random delay: at start disables the UI image and the
// image animation on its object, and enables both again after a delay drawn between `delayA`
// and `delayB` seconds. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Routine.h"

class DelayPlayFrame : public engine::Behaviour {
public:
    float delayA = 0;
    float delayB = 0;

    const char* TypeName() const override { return "DelayPlayFrame"; }

    static void Describe(auto& d) {
        d.Class("DelayPlayFrame", "Starts the image animation on its object after a random delay",
                engine::BaseClass<engine::Behaviour>);
        d.Configured("delayA", "shortest delay in seconds", &DelayPlayFrame::delayA);
        d.Configured("delayB", "longest delay in seconds", &DelayPlayFrame::delayB);
    }

protected:
    void Start() override;

private:
    engine::Routine EnableAfter(float seconds);
    void SetEnabled(bool enabled);
};
