/*
 * Hit-tests points against a polygon. OverlapPoint brings the world point into local space, shifts
 * the vertices by offset and passes both to Contains. That walks the edges once, accepting a
 * boundary hit at once and otherwise counting crossings.
 */
#include "platform/engine/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

constexpr float kEdgeTolerance = 1e-4f;

bool OnSegment(Vector2 a, Vector2 b, Vector2 p) {
    // The cross product is the point's distance from the line times the edge length, hence the
    // scaled tolerance below.
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    if (std::fabs(cross) > kEdgeTolerance * (len > 1 ? len : 1)) return false;
    return p.x >= std::min(a.x, b.x) - kEdgeTolerance && p.x <= std::max(a.x, b.x) + kEdgeTolerance &&
           p.y >= std::min(a.y, b.y) - kEdgeTolerance && p.y <= std::max(a.y, b.y) + kEdgeTolerance;
}

}  // namespace

bool PolygonCollider2D::Contains(const std::vector<Vector2>& polygon, Vector2 p) {
    const size_t n = polygon.size();
    if (n < 3) return false;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2 a = polygon[i], b = polygon[j];
        if (OnSegment(a, b, p)) return true;
        // Even-odd rule: count edges crossed by a ray to the right of p.
        if ((a.y > p.y) != (b.y > p.y)) {
            // The y values differ here, so the division is never by zero.
            const float xCross = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < xCross) inside = !inside;
        }
    }
    return inside;
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
    Vector2 local = worldPoint;
    if (gameObject()) {
        const Vector3 l = gameObject()->transform()->InverseTransformPoint(Vector3(worldPoint));
        local = {l.x, l.y};
    }
    std::vector<Vector2> shifted;
    shifted.reserve(points.size());
    for (const Vector2& q : points) shifted.push_back({q.x + offset.x, q.y + offset.y});
    return Contains(shifted, local);
}

}  // namespace engine
