#pragma once
// Where a pointer lies along a rectangle, for widgets set by dragging (sliders, scrollbars).
// Plain functions; any thread.

#include <algorithm>

#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"

namespace engine {

struct DragAxis {
    // The pointer's place along the rectangle as 0..1, leaving `handle` (0..1 of the length)
    // for a handle centred on the pointer.
    static float Fraction(const Rect& r, Vector2 pointer, bool vertical, float handle) {
        float start = vertical ? r.y : r.x;
        float length = vertical ? r.height : r.width;
        float p = vertical ? pointer.y : pointer.x;
        float travel = length * (1 - handle);
        if (travel <= 0) return 0;
        return std::clamp((p - start - length * handle * 0.5f) / travel, 0.0f, 1.0f);
    }
};

}  // namespace engine
