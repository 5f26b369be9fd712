#pragma once
// Holds designers' curves on an object for scripts to read (how a value rises over a skill's
// cast, a camera's ease). Only state. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

class AnimationCurveContainer : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::AnimationCurve>> AnimDatas;

    const char* TypeName() const override { return "AnimationCurveContainer"; }

    static void Describe(auto& d) {
        d.Class("AnimationCurveContainer", "Curves configured on an object for scripts to read",
                engine::BaseClass<engine::Behaviour>);
        d.Configured("AnimDatas", "the curves", &AnimationCurveContainer::AnimDatas);
    }
};
