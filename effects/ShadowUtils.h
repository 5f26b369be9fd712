#pragma once
// Fits an orthographic light camera around what must cast shadows: a box, or the view volume of
// the main camera. The light keeps its rotation; the fit moves it and gives the projection that
// covers the points with the near plane at 0. The fits work on the light's transform and return
// the projection; SetLightCamera also applies it to the light camera. Main thread only.

#include <array>
#include <memory>

#include "platform/engine/Bounds.h"
#include "platform/engine/Camera.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Vector3.h"

namespace engine {
class Transform;
}

// The orthographic projection of a fitted light camera.
struct LightProjection {
    float orthographicSize = 0;  // half-height
    float aspect = 1;
    float nearClipPlane = 0;
    float farClipPlane = 0;
};

// A perspective camera's view volume.
struct ViewVolume {
    float fieldOfView = 60;  // vertical, degrees
    float aspect = 1;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
};

class ShadowUtils {
public:
    using Corners = std::array<engine::Vector3, 8>;

    // Fits `lightCamera` around the box: moves it, makes it orthographic and sets its aspect,
    // half-height and clip planes. A camera without an object is left as it is.
    static void SetLightCamera(const engine::Bounds& bounds, engine::Camera& lightCamera);
    // The same around the view volume of `mainCamera` (its field of view, aspect and planes).
    static void SetLightCamera(const engine::Camera& mainCamera, engine::Camera& lightCamera);
    // The view volume `camera` draws.
    static ViewVolume VolumeOf(const engine::Camera& camera);

    // Puts `light` at the box centre, then backs it up along its view direction until the whole
    // box lies in front of it.
    static LightProjection FitToBox(const engine::Bounds& bounds, engine::Transform& light);
    // The same around the view volume of the camera at `view`; the light starts at the average
    // of the volume's corners.
    static LightProjection FitToView(const engine::Transform& view, const ViewVolume& volume, engine::Transform& light);
    // The volume's corners in world space: the near plane's four, then the far plane's.
    static Corners ViewCorners(const engine::Transform& view, const ViewVolume& volume);

    static void Describe(auto& d) {
        using Cam = std::shared_ptr<engine::Camera>;
        d.Class("ShadowUtils", "Fits an orthographic light camera around a box or another camera's view");
        d.StaticFunction(
            "SetLightCamera", "fits the light camera around the box, or around the main camera's view",
            [](const engine::Bounds& bounds, const Cam& light) {
                if (light) ShadowUtils::SetLightCamera(bounds, *light);
            },
            [](const Cam& main, const Cam& light) {
                if (main && light) ShadowUtils::SetLightCamera(*main, *light);
            });
    }

private:
    static void Apply(const LightProjection& projection, engine::Camera& lightCamera);
    static LightProjection FitPoints(const Corners& points, engine::Transform& light);
};
