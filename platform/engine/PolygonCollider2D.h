#pragma once
// A 2D collider given by a closed polygon of points in the object's local space (x, y).
// OverlapPoint tests a world point; a point on an edge or corner counts as inside.
// Main thread only.

#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/engine/ui/Collider2D.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;
    Vector2 offset;

    // True when the world point lies inside the polygon or on its boundary.
    bool OverlapPoint(Vector2 worldPoint) const;
    // The same test in the polygon's own space (points + offset).
    static bool Contains(const std::vector<Vector2>& polygon, Vector2 p);

    const char* TypeName() const override { return "PolygonCollider2D"; }

    static void Describe(auto& d) {
        d.Class("engine.PolygonCollider2D", "A 2D collider given by a closed polygon", BaseClass<Collider2D>);
        d.Configured("points", "the polygon's corners in the object's local space", &PolygonCollider2D::points);
        d.Configured("offset", "shift of every point, in local space", &PolygonCollider2D::offset);
        d.Method("OverlapPoint", "the world point lies inside the polygon or on its edge",
                 &PolygonCollider2D::OverlapPoint);
    }
};

}  // namespace engine
