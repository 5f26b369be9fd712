/*
 * Turns a box or a perspective view volume into eight world-space corners and fits an orthographic
 * light around them. Both routes first move the light to the middle of the corners, then FitPoints
 * measures them in the light's own axes and backs the light up if needed. SetLightCamera finally
 * writes the result to the camera through Apply, while the Fit functions alone change only the
 * transform.
 */
#include "effects/ShadowUtils.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"

void ShadowUtils::SetLightCamera(const engine::Bounds& bounds, engine::Camera& lightCamera) {
    if (!lightCamera.gameObject()) return;
    Apply(FitToBox(bounds, *lightCamera.gameObject()->transform()), lightCamera);
}

void ShadowUtils::SetLightCamera(const engine::Camera& mainCamera, engine::Camera& lightCamera) {
    // Both transforms are needed: one places the view volume, the other is moved.
    if (!mainCamera.gameObject() || !lightCamera.gameObject()) return;
    Apply(FitToView(*mainCamera.gameObject()->transform(), VolumeOf(mainCamera), *lightCamera.gameObject()->transform()),
          lightCamera);
}

ViewVolume ShadowUtils::VolumeOf(const engine::Camera& camera) {
    return {camera.fieldOfView, camera.aspect(), camera.nearClipPlane, camera.farClipPlane};
}

void ShadowUtils::Apply(const LightProjection& projection, engine::Camera& lightCamera) {
    lightCamera.orthographic = true;
    // Width follows from aspect times orthographicSize, so the pair must come from the same fit.
    lightCamera.set_aspect(projection.aspect);
    lightCamera.orthographicSize = projection.orthographicSize;
    lightCamera.nearClipPlane = projection.nearClipPlane;
    lightCamera.farClipPlane = projection.farClipPlane;
}

LightProjection ShadowUtils::FitToBox(const engine::Bounds& bounds, engine::Transform& light) {
    light.set_position(bounds.center);
    return FitPoints(bounds.Corners(), light);
}

ShadowUtils::Corners ShadowUtils::ViewCorners(const engine::Transform& view, const ViewVolume& volume) {
    // Half the vertical angle, in radians. For 60 degrees the tangent is about 0.577, so at
    // distance 10 the view reaches about 5.77 up and down, and aspect times that sideways.
    const float tanHalf = std::tan(volume.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    Corners corners;
    size_t i = 0;
    for (float d : {volume.nearClipPlane, volume.farClipPlane}) {
        const float y = tanHalf * d;
        const float x = volume.aspect * y;
        for (engine::Vector3 local : {engine::Vector3{-x, -y, d}, engine::Vector3{x, -y, d}, engine::Vector3{-x, y, d},
                                      engine::Vector3{x, y, d}})
            corners[i++] = view.TransformPoint(local);
    }
    return corners;
}

LightProjection ShadowUtils::FitToView(const engine::Transform& view, const ViewVolume& volume, engine::Transform& light) {
    const Corners corners = ViewCorners(view, volume);
    engine::Vector3 sum;
    for (const auto& corner : corners) sum += corner;
    // Must come before FitPoints, which measures relative to the light's current position.
    light.set_position(sum / static_cast<float>(corners.size()));
    return FitPoints(corners, light);
}

// Takes the largest distance from the light's axis as half-width and half-height, so the view
// stays centred on the light. Points spanning x ±4, y ±2 and z -3 to 3 give size 2 and aspect 2;
// the light backs up 3 and the far plane lands at 6.
LightProjection ShadowUtils::FitPoints(const Corners& points, engine::Transform& light) {
    float halfWidth = 0, halfHeight = 0;
    float zMin = std::numeric_limits<float>::max();
    float zMax = std::numeric_limits<float>::lowest();
    for (const auto& point : points) {
        const engine::Vector3 local = light.InverseTransformPoint(point);
        halfWidth = std::max(halfWidth, std::fabs(local.x));
        halfHeight = std::max(halfHeight, std::fabs(local.y));
        zMin = std::min(zMin, local.z);
        zMax = std::max(zMax, local.z);
    }
    if (zMin < 0) {
        // Back up so the nearest point sits on the near plane at 0.
        engine::Vector3 forward = light.rotation() * engine::Vector3::forward();
        if (const float length = forward.magnitude(); length > 0) forward = forward / length;
        light.set_position(light.position() - forward * std::fabs(zMin));
        // Subtracting the negative zMin adds the distance backed up, keeping zMax relative to the
        // light's new position. Moving along the view direction leaves the measured width and
        // height valid.
        zMax -= zMin;
    }
    LightProjection projection;
    projection.orthographicSize = halfHeight;
    // A box with no height keeps a square view rather than dividing by zero.
    projection.aspect = halfHeight > 0 ? halfWidth / halfHeight : 1;
    projection.nearClipPlane = 0;
    projection.farClipPlane = std::fabs(zMax);
    return projection;
}
