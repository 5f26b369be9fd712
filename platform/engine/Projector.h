#pragma once
// A projector: casts its material onto what lies in its view volume (a shadow picture, a
// decal). Looks along its object's local +z like a camera, with an orthographic half-height or
// a vertical field of view. Only state; nothing is drawn. Main thread only.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/DescribeTags.h"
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

    static void Describe(auto& d) {
        using P = Projector;
        d.Class("engine.Projector", "Casts a material onto what lies in its view (shadows, decals)", BaseClass<Component>);
        d.Configured("orthographic", "a box-shaped view instead of a perspective one", &P::orthographic);
        d.Configured("orthographicSize", "half the view height in world units, when orthographic", &P::orthographicSize);
        d.Configured("fieldOfView", "vertical view angle in degrees, when perspective", &P::fieldOfView);
        d.Configured("aspectRatio", "view width over height", &P::aspectRatio);
        d.Configured("nearClipPlane", "nearest distance projected onto", &P::nearClipPlane);
        d.Configured("farClipPlane", "farthest distance projected onto", &P::farClipPlane);
    }
};

}  // namespace engine
