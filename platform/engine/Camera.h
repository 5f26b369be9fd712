#pragma once
// A camera: where it looks from (its object's transform, looking along its local +z), its
// projection (orthographic with a half-height, or perspective with a vertical field of view)
// and the screen it draws to. Converts between world points and screen pixels (origin
// bottom-left, z = distance in front of the camera). Nothing is drawn. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;

    // The screen area drawn to: the whole screen.
    Rect pixelRect() const;
    float aspect() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Viewport coordinates: 0..1 across the pixel rectangle.
    Vector3 WorldToViewportPoint(Vector3 world) const;

    const char* TypeName() const override { return "Camera"; }

private:
    // Half extents of the view at distance z in front of the camera.
    float HalfHeightAt(float z) const;
};

}  // namespace engine
