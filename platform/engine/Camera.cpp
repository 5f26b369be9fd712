#include "platform/engine/Camera.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"

namespace engine {

Rect Camera::pixelRect() const {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1;
}

float Camera::HalfHeightAt(float z) const {
    if (orthographic) return orthographicSize;
    constexpr float kDegToRad = 0.017453292f;
    return std::tan(fieldOfView * 0.5f * kDegToRad) * z;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 p = gameObject() ? gameObject()->transform()->InverseTransformPoint(world) : world;
    const float halfH = HalfHeightAt(p.z);
    const float halfW = halfH * aspect();
    if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, p.z};
    return {(p.x / halfW + 1) * 0.5f, (p.y / halfH + 1) * 0.5f, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    const float halfH = HalfHeightAt(screen.z);
    const float halfW = halfH * aspect();
    const Vector3 local{(vx * 2 - 1) * halfW, (vy * 2 - 1) * halfH, screen.z};
    return gameObject() ? gameObject()->transform()->TransformPoint(local) : local;
}

}  // namespace engine
