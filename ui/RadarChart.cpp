/*
 * Draws the weights as a fan of triangles around the pivot and tests hits against those same
 * triangles. Both OnPopulateMesh and ContainsLocal take neighbouring corners from Corner, so from
 * 3 weights up the drawn and the clickable area agree. A screen point first passes through
 * ScreenToLocal.
 */
#include "ui/RadarChart.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mesh.h"
#include "ui/ScreenToLocal.h"
#include "platform/engine/ui/RectTransform.h"

namespace {
constexpr float kDegToRad = 0.017453292f;
}

// The index wraps, so i = n gives spoke 0 and closes the last wedge; i must not be negative. With
// 4 weights in a 200 x 100 rectangle, spoke 1 points at 180 degrees, and a weight of 0.5 puts its
// corner 25 from the pivot, at about (-25, 0).
engine::Vector2 RadarChart::Corner(int i) const {
    const int n = EdgeCount();
    if (n == 0) return {0, 0};
    const engine::Rect r = rectTransform() ? rectTransform()->rect() : engine::Rect{};
    const float R = std::min(r.width, r.height) * 0.5f;
    const float angle = (static_cast<float>(i % n) * (360.0f / static_cast<float>(n)) + 90) * kDegToRad;
    const float d = R * m_Weights[static_cast<size_t>(i % n)];
    return {d * std::cos(angle), d * std::sin(angle)};
}

void RadarChart::OnPopulateMesh(engine::Mesh& mesh) const {
    mesh.Clear();
    const int n = EdgeCount();
    if (n < 3) {
        const engine::Rect r = rectTransform() ? rectTransform()->rect() : engine::Rect{};
        mesh.vertices = {{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0},
                         {r.x + r.width, r.y, 0}};
        mesh.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh.colors.assign(4, color);
        mesh.triangles = {0, 1, 2, 2, 3, 0};
        return;
    }
    for (int i = 0; i < n; ++i) {
        const engine::Vector2 a = Corner(i + 1), b = Corner(i);
        // Wedges share no vertices, because a corner has uv (1, 0) in its own wedge and (0, 1) in
        // the one before; wedge i therefore owns vertices 3i to 3i + 2.
        mesh.vertices.push_back({0, 0, 0});
        mesh.vertices.push_back({a.x, a.y, 0});
        mesh.vertices.push_back({b.x, b.y, 0});
        mesh.uv.insert(mesh.uv.end(), {{0, 0}, {0, 1}, {1, 0}});
        mesh.colors.insert(mesh.colors.end(), 3, color);
        mesh.triangles.insert(mesh.triangles.end(), {3 * i, 3 * i + 1, 3 * i + 2});
    }
}

// Solves p - o = u (b - o) + v (a - o); p is inside when u and v are not negative and add up to at
// most 1. For o (0, 0), a (0, 2), b (2, 0) and p (1, 0.5), det is 16, u = 0.5 and v = 0.25, a hit.
// The order of a and b does not matter.
bool RadarChart::InTriangle(engine::Vector2 o, engine::Vector2 a, engine::Vector2 b, engine::Vector2 p) {
    const float ax = b.x - o.x, ay = b.y - o.y;  // a = B - O
    const float bx = a.x - o.x, by = a.y - o.y;  // b = A - O
    const float cx = p.x - o.x, cy = p.y - o.y;
    const float aa = ax * ax + ay * ay, ab = ax * bx + ay * by, ac = ax * cx + ay * cy;
    const float bb = bx * bx + by * by, bc = bx * cx + by * cy;
    const float det = aa * bb - ab * ab;
    // A collapsed wedge (a zero weight) has no area to hit.
    if (std::fabs(det) < 1e-12f) return false;
    const float k = 1 / det;
    const float u = (bb * ac - ab * bc) * k;
    const float v = (aa * bc - ab * ac) * k;
    constexpr float e = 1e-5f;  // edges count as inside despite rounding
    return u >= -e && u <= 1 + e && v >= -e && v <= 1 + e && u + v <= 1 + e;
}

bool RadarChart::ContainsLocal(engine::Vector2 p) const {
    const int n = EdgeCount();
    for (int i = 0; i < n; ++i)
        if (InTriangle({0, 0}, Corner(i + 1), Corner(i), p)) return true;
    return false;
}

bool RadarChart::IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const {
    if (!raycastTarget || !rectTransform()) return false;
    return ContainsLocal(ScreenToLocal(*rectTransform(), screenPoint, eventCamera));
}
