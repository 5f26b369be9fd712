/*
 * Converts points between world space, a 0..1 viewport and target pixels, builds the view and
 * projection matrices, and finds a camera by tag. Both directions of the point conversion rest on
 * HalfHeightAt, aspect and pixelRect, so a change to the projection or the target reaches them
 * together. The replacement shader and its tag are only stored here.
 */
#include "platform/engine/Camera.h"

#include <cmath>
#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"

namespace engine {

Rect Camera::pixelRect() const {
    if (targetTexture)
        return {0, 0, static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Camera::aspect() const {
    if (aspect_) return *aspect_;
    const Rect r = pixelRect();
    // A 1920 by 1080 target gives about 1.78; a target without height gives 1 instead of a
    // division by zero.
    return r.height > 0 ? r.width / r.height : 1;
}

// Orthographic views have the same half height at any z. In perspective it grows with distance: 60
// degrees at z = 10 gives tan(30°) * 10, about 5.77.
float Camera::HalfHeightAt(float z) const {
    if (orthographic) return orthographicSize;
    constexpr float kDegToRad = 0.017453292f;
    return std::tan(fieldOfView * 0.5f * kDegToRad) * z;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 p = gameObject() ? gameObject()->transform()->InverseTransformPoint(world) : world;
    const float halfH = HalfHeightAt(p.z);
    const float halfW = halfH * aspect();
    // A perspective view has no extent at z = 0, so the centre is returned instead of dividing by
    // zero.
    if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, p.z};
    // Maps -half..half to 0..1: with a half height of 5, y = 2.5 becomes (0.5 + 1) * 0.5 = 0.75.
    // Points outside the view are not clamped.
    return {(p.x / halfW + 1) * 0.5f, (p.y / halfH + 1) * 0.5f, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

// Runs the steps of WorldToScreenPoint backwards, with screen.z as the distance in front of the
// camera. In perspective, z = 0 gives the camera's own position for any pixel.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    const float halfH = HalfHeightAt(screen.z);
    const float halfW = halfH * aspect();
    const Vector3 local{(vx * 2 - 1) * halfW, (vy * 2 - 1) * halfH, screen.z};
    return gameObject() ? gameObject()->transform()->TransformPoint(local) : local;
}

void Camera::ReplaceShaders(std::string shaderName, std::string tag) {
    replacementShader_ = std::move(shaderName);
    replacementTag_ = std::move(tag);
}

void Camera::ResetReplacementShader() {
    replacementShader_.clear();
    replacementTag_.clear();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = gameObject() ? gameObject()->transform() : nullptr;
    const Matrix4x4 cameraToWorld =
        t ? Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()) : Matrix4x4::identity();
    // The inverse leaves the view direction on +z; the scale then negates it, so a point 10 units
    // ahead ends at z = -10.
    return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    const float halfW = orthographicSize * aspect();
    return Matrix4x4::Ortho(-halfW, halfW, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::DeviceProjectionMatrix(const Matrix4x4& projection, bool intoTexture) {
    // z' = (z + w) / 2 takes clip depth -1..1 to 0..1.
    Matrix4x4 device = Matrix4x4::identity();
    if (intoTexture) device(1, 1) = -1;
    device(2, 2) = 0.5f;
    device(2, 3) = 0.5f;
    // The device matrix stands on the left so that it acts on clip coordinates, after the
    // projection.
    return device * projection;
}

std::shared_ptr<Camera> Camera::FirstWithTag(std::string_view tag) {
    std::function<std::shared_ptr<Camera>(const GameObject&)> search = [&](const GameObject& object) {
        // An inactive or destroyed object ends the search for its whole subtree. Otherwise its own
        // cameras are tried before its children, depth first.
        if (!object.activeInHierarchy() || object.IsDestroyed()) return std::shared_ptr<Camera>();
        if (object.CompareTag(tag))
            for (const auto& camera : object.GetComponents<Camera>())
                if (IsAlive(camera) && camera->enabled) return camera;
        for (const auto& child : object.transform()->childObjects())
            if (auto found = search(*child)) return found;
        return std::shared_ptr<Camera>();
    };
    for (const auto& root : SceneManager::GetRootObjects())
        if (auto found = search(*root)) return found;
    return nullptr;
}

}  // namespace engine
