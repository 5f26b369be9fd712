/*
 * Carries four floats with exact comparison and no arithmetic. Describe offers scripts the four
 * fields, a text form and a factory, through whichever describer the binding passes in.
 */
#pragma once
// A 4D vector value type (shader vector globals). Plain value; any thread.

#include <memory>
#include <optional>

#include "platform/engine/TextUtil.h"

namespace engine {

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    // Only z and w have defaults, so a single float cannot become a vector by accident; {1, 2}
    // gives (1, 2, 0, 0).
    constexpr Vector4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;

    static void Describe(auto& d) {
        d.Class("engine.Vector4", "A 4D vector (shader vector globals); scripts get a copy on each read");
        d.ToString([](const Vector4& v) { return ValueText("Vector4", {v.x, v.y, v.z, v.w}); });
        d.Factory("a vector from x, y, z and w (missing parts 0)",
                  [](std::optional<float> x, std::optional<float> y, std::optional<float> z, std::optional<float> w) {
                      // The values are passed by position, so their order must match the
                      // constructor's: x, y, z, w.
                      return std::make_shared<Vector4>(x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(0));
                  });
        d.Field("x", "first part", &Vector4::x);
        d.Field("y", "second part", &Vector4::y);
        d.Field("z", "third part", &Vector4::z);
        d.Field("w", "fourth part", &Vector4::w);
    }
};

}  // namespace engine
