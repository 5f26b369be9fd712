#pragma once
// A projector: casts its material onto what lies in its view volume (a shadow picture, a
// decal). Looks along its object's local +z like a camera, with an orthographic half-height or
// a vertical field of view. Only state; nothing is drawn. Main thread only.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace engine {

class Projector : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 2;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float aspectRatio = 1;       // width / height
    float nearClipPlane = 0.1f;
    float farClipPlane = 100;
    std::shared_ptr<Material> material;

    const char* TypeName() const override { return "Projector"; }
};

}  // namespace engine
