/*
 * Computes eased progress from linear progress and converts between curves and their names. Ease
 * clamps its input and then either evaluates a formula directly or passes it to a helper for the
 * curve's family. The helpers for elastic, exponential and back curves treat any enumerator they
 * do not list as the in-out form, so they must be given members of their own family. The name
 * functions share one table indexed by enumerator value.
 */
#include "platform/tween/Easing.h"

#include <array>
#include <cmath>

namespace tween {
namespace {

constexpr float kPi = 3.14159265358979f;
// Overshoot of the back curves (about 10 % past the end) and its in-out widening.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float InPower(float t, int n) { return Pow(t, n); }
// The in curve turned around both axes: with n = 2, t = 0.5 gives 1 - 0.25 = 0.75.
float OutPower(float t, int n) { return 1 - Pow(1 - t, n); }
float InOutPower(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The ends are returned exactly because the decaying factor does not reach zero; at t = 0 it is
// still 2^-10 for InElastic.
float Elastic(Easing e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float period = 2 * kPi / 3;
    constexpr float periodInOut = 2 * kPi / 4.5f;
    switch (e) {
        case Easing::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * period);
        case Easing::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * period) + 1;
        default:
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * periodInOut)) / 2
                            : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * periodInOut) / 2 + 1;
    }
}

// Without the exact ends, InExpo would start at 2^-10, about 0.001, and OutExpo would stop as far
// short of 1.
float Expo(Easing e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Easing::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Easing::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        default: return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    }
}

// Results leave [0, 1] by design: at t = 0.5 InBack gives about -0.088 and OutBack about 1.088.
// Code that uses the result as an index or a time has to clamp it.
float Back(Easing e, float t) {
    switch (e) {
        case Easing::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Easing::OutBack: return 1 + (kBack + 1) * Pow(t - 1, 3) + kBack * Pow(t - 1, 2);
        default:
            return t < 0.5f ? (Pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : (Pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    }
}

// The order must match the enumerator values, as "InOutQuad" at index 6 does. A forgotten entry
// would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kEasingCount> kNames = {
    "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic", "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce", "InOutBounce"};

}  // namespace

float Ease(Easing easing, float t) {
    // The circular curves depend on this clamp, since t above 1 would put a negative number under
    // the square root.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    switch (easing) {
        case Easing::Linear: return t;
        case Easing::InSine: return 1 - std::cos(t * kPi / 2);
        case Easing::OutSine: return std::sin(t * kPi / 2);
        case Easing::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Easing::InQuad: return InPower(t, 2);
        case Easing::OutQuad: return OutPower(t, 2);
        case Easing::InOutQuad: return InOutPower(t, 2);
        case Easing::InCubic: return InPower(t, 3);
        case Easing::OutCubic: return OutPower(t, 3);
        case Easing::InOutCubic: return InOutPower(t, 3);
        case Easing::InQuart: return InPower(t, 4);
        case Easing::OutQuart: return OutPower(t, 4);
        case Easing::InOutQuart: return InOutPower(t, 4);
        case Easing::InQuint: return InPower(t, 5);
        case Easing::OutQuint: return OutPower(t, 5);
        case Easing::InOutQuint: return InOutPower(t, 5);
        case Easing::InExpo: case Easing::OutExpo: case Easing::InOutExpo: return Expo(easing, t);
        case Easing::InCirc: return 1 - std::sqrt(1 - t * t);
        case Easing::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Easing::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - Pow(-2 * t + 2, 2)) + 1) / 2;
        case Easing::InElastic: case Easing::OutElastic: case Easing::InOutElastic: return Elastic(easing, t);
        case Easing::InBack: case Easing::OutBack: case Easing::InOutBack: return Back(easing, t);
        case Easing::InBounce: return 1 - OutBounce(1 - t);
        case Easing::OutBounce: return OutBounce(t);
        // Each half runs a whole bounce at double speed and half height: t = 0.25 gives (1 -
        // OutBounce(0.5)) / 2, about 0.117.
        case Easing::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached for a number cast to Easing that matches no enumerator; it behaves as Linear, in
    // line with EasingName.
    return t;
}

// The match is exact, including upper and lower case.
std::optional<Easing> EasingFromName(std::string_view name) {
    for (int i = 0; i < kEasingCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<Easing>(i);
    return std::nullopt;
}

std::string_view EasingName(Easing easing) {
    const int i = static_cast<int>(easing);
    return i >= 0 && i < kEasingCount ? kNames[static_cast<size_t>(i)] : std::string_view("Linear");
}

}  // namespace tween
