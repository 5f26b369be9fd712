#pragma once
// Fits a canvas to the screen at start: screens narrower than 9:16 match the width, all
// others the height. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

class CanvasScalerAdapter : public engine::Behaviour {
public:
    // The match value for a screen of this size: 0 (width) or 1 (height).
    static float MatchFor(int width, int height);
    const char* TypeName() const override { return "CanvasScalerAdapter"; }

    static void Describe(auto& d) {
        d.Class("CanvasScalerAdapter", "Fits its canvas to the screen at start: narrow screens match width, others height",
                engine::BaseClass<engine::Behaviour>);
        d.StaticFunction("MatchFor", "the match value for a screen size: 0 (width) or 1 (height)", &CanvasScalerAdapter::MatchFor);
    }

protected:
    void Start() override;
};
