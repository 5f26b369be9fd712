/*
 * Narrows an image's clickable area to a polygon: Awake settles which collider is used and the hit
 * test only reads that field, so a collider added to the object after Awake counts only once it is
 * assigned.
 */
#include "ui/PolygonImage.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PolygonCollider2D.h"

void PolygonImage::Awake() {
    engine::Image::Awake();
    // A collider the content named stays; otherwise the object's own.
    if (!polygonCollider2D) polygonCollider2D = gameObject()->GetComponent<engine::PolygonCollider2D>();
}

bool PolygonImage::IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const {
    if (!polygonCollider2D) return false;
    engine::Vector2 p = screenPoint;
    if (eventCamera) {
        const engine::Vector3 w = eventCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        p = {w.x, w.y};
    }
    return polygonCollider2D->OverlapPoint(p);
}
