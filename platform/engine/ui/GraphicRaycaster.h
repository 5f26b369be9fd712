#pragma once
// Marks a canvas whose graphics take pointer hits. The raycast itself is UIRaycaster's.
// Main thread only.

#include "platform/engine/Component.h"

namespace engine {

class GraphicRaycaster : public Component {
public:
    bool ignoreReversedGraphics = true;
    const char* TypeName() const override { return "GraphicRaycaster"; }
};

}  // namespace engine
