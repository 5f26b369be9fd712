#pragma once
// An image whose clickable area is the polygon collider on its object. Main thread only.

#include <memory>

#include "platform/engine/DescribeTags.h"
#include "platform/engine/PolygonCollider2D.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/Image.h"

namespace engine {
class Camera;
class PolygonCollider2D;
}  // namespace engine

class PolygonImage : public engine::Image {
public:
    std::shared_ptr<engine::PolygonCollider2D> polygonCollider2D;

    // With a camera the screen point becomes a world point (x and y kept), else it is used as
    // it is; it hits when the collider contains it. No collider: no hit.
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const override;
    const char* TypeName() const override { return "PolygonImage"; }

    static void Describe(auto& d) {
        d.Class("PolygonImage", "An image whose clickable area is a polygon collider", engine::BaseClass<engine::Image>);
        d.Configured("polygonCollider2D", "the collider giving the clickable area; the object's own when none is set",
                     &PolygonImage::polygonCollider2D);
    }

protected:
    void Awake() override;
};
