#pragma once
// Fits a canvas to the screen at start: screens narrower than 9:16 match the width, all
// others the height. Main thread only.

#include "platform/engine/Behaviour.h"

class CanvasScalerAdapter : public engine::Behaviour {
public:
    // The match value for a screen of this size: 0 (width) or 1 (height).
    static float MatchFor(int width, int height);
    const char* TypeName() const override { return "CanvasScalerAdapter"; }

protected:
    void Start() override;
};
