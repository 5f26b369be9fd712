#pragma once
// Finds the UI elements under a screen point: every Graphic that is active and enabled, a
// raycast target, under an enabled canvas, not inside a canvas group that stops raycasts, and
// whose screen rectangle holds the point and whose own hit test accepts it. Sorted topmost first: higher canvas sorting order,
// then later in the hierarchy (children above parents, later siblings above earlier ones).
// Main thread only.

#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/engine/ui/RaycastResult.h"

namespace engine {

class UIRaycaster {
public:
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
};

}  // namespace engine
