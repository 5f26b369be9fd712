#pragma once
// An axis-aligned box: centre and half-extents, as renderers and colliders report their extent
// in world space. A value type.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/ContentValue.h"
#include "platform/engine/TextUtil.h"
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
    static void Describe(auto& d) {
        d.Class("engine.Bounds", "An axis-aligned box: centre and half-extents; scripts get a copy on each read");
        d.ToString([](const Bounds& b) {
            return ValueText("Bounds", {b.center.x, b.center.y, b.center.z, b.extents.x, b.extents.y, b.extents.z});
        });
        d.Factory("a box from its centre and size (both zero when missing)",
                  [](std::optional<Vector3> center, std::optional<Vector3> size) {
                      return std::make_shared<Bounds>(center.value_or(Vector3{}), size.value_or(Vector3{}));
                  });
        d.Field("center", "the centre", &Bounds::center);
        d.Field("extents", "half the size on each axis", &Bounds::extents);
        d.ReadOnly("size", "the full size on each axis", &Bounds::size);
        d.ReadOnly("min", "the lowest corner", &Bounds::min);
        d.ReadOnly("max", "the highest corner", &Bounds::max);
        d.Method(
            "Encapsulate", "grows to enclose another box or a point",
            [](Bounds& b, const Bounds& other) { b.Encapsulate(other); }, [](Bounds& b, const Vector3& point) { b.Encapsulate(point); });
        d.Method("Contains", "the point is inside or on the box", &Bounds::Contains);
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

// In content a box is {"center": [x, y, z], "size": [x, y, z]}: a missing centre is the origin,
// and no size is negative.
template <>
struct ContentValue<Bounds> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "Bounds"; }
    static bool From(const Value& v, Bounds& out, std::string* why) {
        const auto expected = [why] { return (*why = R"({"center": [x, y, z], "size": [x, y, z]} expected)", false); };
        if (!v.IsObject()) return expected();
        Vector3 center, size;
        if (!v["center"].IsNull() && !Exactly3(v["center"], center)) return expected();
        if (!Exactly3(v["size"], size)) return expected();
        if (size.x < 0 || size.y < 0 || size.z < 0) return (*why = "a size that is not negative expected", false);
        out = Bounds(center, size);
        return true;
    }
    static Value To(const Bounds& b) {
        ValueObject o;
        o["center"] = ContentValue<Vector3>::To(b.center);
        o["size"] = ContentValue<Vector3>::To(b.size());
        return Value(std::move(o));
    }

private:
    static bool Exactly3(const Value& v, Vector3& out) {
        std::string ignored;
        return v.IsArray() && v.AsArray().size() == 3 && ContentValue<Vector3>::From(v, out, &ignored);
    }
};

}  // namespace engine
