#pragma once
// Screen pixels to a UI rectangle's local coordinates (relative to its pivot): through the
// event camera when there is one, else from the rectangle's screen placement. Main thread only.

#include "platform/engine/Vector2.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

engine::Vector2 ScreenToLocal(const engine::RectTransform& rect, engine::Vector2 screen, const engine::Camera* camera);
