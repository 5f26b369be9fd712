/*
 * Without a camera, each axis gets a scale from the size on screen over the rectangle's own size,
 * and the point's distance from the pivot is divided by it.
 */
#include "ui/ScreenToLocal.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"

engine::Vector2 ScreenToLocal(const engine::RectTransform& rect, engine::Vector2 screen, const engine::Camera* camera) {
    if (camera) {
        const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        const engine::Vector3 local = rect.gameObject()->transform()->InverseTransformPoint(world);
        return {local.x, local.y};
    }
    const engine::Rect onScreen = rect.screenRect();
    const engine::Rect own = rect.rect();
    // A zero size falls back to a scale of 1 to avoid dividing by zero.
    const float sx = own.width != 0 ? onScreen.width / own.width : 1;
    const float sy = own.height != 0 ? onScreen.height / own.height : 1;
    // Own x -50 and width 100, shown at 200 with width 200, give sx = 2 and pivotX = 300; screen x
    // 340 becomes 20.
    const float pivotX = onScreen.x - own.x * sx, pivotY = onScreen.y - own.y * sy;
    return {(screen.x - pivotX) / (sx != 0 ? sx : 1), (screen.y - pivotY) / (sy != 0 ? sy : 1)};
}
