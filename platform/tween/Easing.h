#pragma once
// The standard easing curves: each maps a pass's progress t in [0, 1] to an eased progress,
// 0 at t = 0 and 1 at t = 1 (back and elastic curves overshoot in between). Any thread.

#include <functional>
#include <optional>
#include <string_view>

namespace tween {

enum class Easing {
    Linear = 0,
    InSine = 1, OutSine = 2, InOutSine = 3,
    InQuad = 4, OutQuad = 5, InOutQuad = 6,
    InCubic = 7, OutCubic = 8, InOutCubic = 9,
    InQuart = 10, OutQuart = 11, InOutQuart = 12,
    InQuint = 13, OutQuint = 14, InOutQuint = 15,
    InExpo = 16, OutExpo = 17, InOutExpo = 18,
    InCirc = 19, OutCirc = 20, InOutCirc = 21,
    InElastic = 22, OutElastic = 23, InOutElastic = 24,
    InBack = 25, OutBack = 26, InOutBack = 27,
    InBounce = 28, OutBounce = 29, InOutBounce = 30,
};

// A curve given by the caller (a designer's animation curve); evaluated like an easing.
using EasingCurve = std::function<float(float)>;

// Eased progress of `easing` at t; t outside [0, 1] is clamped.
float Ease(Easing easing, float t);
// The curve's name as written in content ("InOutQuad"); nullopt for an unknown name.
std::optional<Easing> EasingFromName(std::string_view name);
std::string_view EasingName(Easing easing);
// Number of curves (the last enumerator + 1), for tables and bindings.
constexpr int kEasingCount = 31;

}  // namespace tween
