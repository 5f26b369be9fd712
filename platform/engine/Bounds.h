#pragma once
// An axis-aligned box: centre and half-extents, as renderers and colliders report their extent
// in world space. A value type.

#include <algorithm>
#include <array>

#include "platform/engine/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis, never negative

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    // Grows to enclose `point` / `other`.
    void Encapsulate(Vector3 point) { SetMinMax(Min(min(), point), Max(max(), point)); }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.min());
        Encapsulate(other.max());
    }
    void SetMinMax(Vector3 lo, Vector3 hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // The eight corners, x varying fastest.
    std::array<Vector3, 8> Corners() const {
        std::array<Vector3, 8> out;
        for (int i = 0; i < 8; ++i)
            out[static_cast<size_t>(i)] = {center.x + ((i & 1) ? extents.x : -extents.x),
                                           center.y + ((i & 2) ? extents.y : -extents.y),
                                           center.z + ((i & 4) ? extents.z : -extents.z)};
        return out;
    }

private:
    static constexpr Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
};

}  // namespace engine
