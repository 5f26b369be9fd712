#pragma once
// How a canvas scales with the screen: by a reference resolution, matching its width (0), its
// height (1) or a blend. Only state; the layout reads it. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0;

    const char* TypeName() const override { return "CanvasScaler"; }
};

}  // namespace engine
