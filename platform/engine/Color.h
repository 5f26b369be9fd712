/*
 * Holds a colour as four floats and describes it to scripts and the catalog. The arithmetic and
 * named colours are constexpr and return new values, so no state is shared. Describe is a template
 * over the describer, so one body serves each reader, and every call in it must exist on all of
 * them.
 */
#pragma once
// An RGBA colour with float channels in 0..1. Plain value; any thread.

#include <memory>
#include <optional>

#include "platform/engine/TextUtil.h"

namespace engine {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Channels are mixed separately, alpha included, and t is not clamped: from 0.2 to 0.6, t =
    // 0.5 gives 0.4 and t = 1.5 overshoots to 0.8.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Compares floats exactly, so colours that differ only by rounding are unequal.
    constexpr bool operator==(const Color&) const = default;

    static void Describe(auto& d) {
        d.Class("engine.Color", "An RGBA colour, channels 0..1; scripts get a copy on each read");
        d.ToString([](const Color& v) { return ValueText("Color", {v.r, v.g, v.b, v.a}); });
        d.Factory("a colour from r, g, b and a (missing channels 0, alpha 1)",
                  [](std::optional<float> r, std::optional<float> g, std::optional<float> bl, std::optional<float> a) {
                      // Only missing channels are filled in and nothing is clamped: New(1) gives
                      // (1, 0, 0, 1).
                      return std::make_shared<Color>(r.value_or(0), g.value_or(0), bl.value_or(0), a.value_or(1));
                  });
        d.Field("r", "red", &Color::r);
        d.Field("g", "green", &Color::g);
        d.Field("b", "blue", &Color::b);
        d.Field("a", "alpha (opacity)", &Color::a);
        d.StaticReadOnly("white", "(1, 1, 1, 1)", [] { return Color::white(); });
        d.StaticReadOnly("black", "(0, 0, 0, 1)", [] { return Color::black(); });
        d.StaticReadOnly("clear", "(0, 0, 0, 0)", [] { return Color::clear(); });
        d.StaticReadOnly("red", "(1, 0, 0, 1)", [] { return Color::red(); });
        d.StaticReadOnly("green", "(0, 1, 0, 1)", [] { return Color::green(); });
        d.StaticReadOnly("blue", "(0, 0, 1, 1)", [] { return Color::blue(); });
    }
};

}  // namespace engine
