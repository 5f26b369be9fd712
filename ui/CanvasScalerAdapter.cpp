/*
 * Sets the canvas scaler's match value from the screen size once, in Start; later size changes are
 * not followed.
 */
#include "ui/CanvasScalerAdapter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/CanvasScaler.h"

// 1080x1920 is exactly 0.5625 and gives 1, while 1080x2340 (about 0.46) gives 0. A height of 0
// counts as square and gives 1.
float CanvasScalerAdapter::MatchFor(int width, int height) {
    const float r = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    return r < 0.5625f ? 0.0f : 1.0f;
}

void CanvasScalerAdapter::Start() {
    auto scaler = gameObject()->GetComponent<engine::CanvasScaler>();
    if (scaler) scaler->matchWidthOrHeight = MatchFor(engine::Screen::width(), engine::Screen::height());
}
