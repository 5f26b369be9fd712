// The easing curves against their formulas at sample times, and their fixed ends.
#include <gtest/gtest.h>

#include "platform/tween/Easing.h"

namespace tween {
namespace {

struct Sample {
    Easing easing;
    float t;
    float expected;  // worked out from the curve's formula by hand
};

// InOut curves are sampled at 0.25 or 0.75, inside one half. At 0.5 the symmetrical ones all give
// 0.5, which could not tell them apart, whereas at 0.25 InOutQuad gives 0.125 and InOutCubic
// 0.0625.
const Sample kSamples[] = {
    {Easing::Linear, 0.3f, 0.3f},
    {Easing::InSine, 0.5f, 0.29289322f},       // 1 - cos(pi/4)
    {Easing::OutSine, 0.5f, 0.70710678f},      // sin(pi/4)
    {Easing::InOutSine, 0.25f, 0.14644661f},   // (1 - cos(pi/4)) / 2
    {Easing::InQuad, 0.5f, 0.25f},
    {Easing::OutQuad, 0.5f, 0.75f},
    {Easing::InOutQuad, 0.25f, 0.125f},        // 2 t^2
    {Easing::InOutQuad, 0.75f, 0.875f},        // 1 - (-2t + 2)^2 / 2
    {Easing::InCubic, 0.5f, 0.125f},
    {Easing::OutCubic, 0.5f, 0.875f},
    {Easing::InOutCubic, 0.25f, 0.0625f},      // 4 t^3
    {Easing::InQuart, 0.5f, 0.0625f},
    {Easing::OutQuart, 0.5f, 0.9375f},
    {Easing::InOutQuart, 0.75f, 0.96875f},     // 1 - 0.5^4 / 2
    {Easing::InQuint, 0.5f, 0.03125f},
    {Easing::OutQuint, 0.5f, 0.96875f},
    {Easing::InOutQuint, 0.25f, 0.015625f},    // 16 t^5
    {Easing::InExpo, 0.5f, 0.03125f},          // 2^-5
    {Easing::OutExpo, 0.5f, 0.96875f},
    {Easing::InOutExpo, 0.25f, 0.015625f},     // 2^-5 / 2
    {Easing::InCirc, 0.5f, 0.13397460f},       // 1 - sqrt(0.75)
    {Easing::OutCirc, 0.5f, 0.86602540f},
    {Easing::InOutCirc, 0.25f, 0.066987298f},  // (1 - sqrt(0.75)) / 2
    {Easing::InElastic, 0.5f, -0.015625f},     // -2^-5 sin(-5.75 * 2pi/3) = -2^-5 * 0.5
    {Easing::OutElastic, 0.5f, 1.015625f},     // 2^-5 sin(4.25 * 2pi/3) + 1
    {Easing::InBack, 0.5f, -0.0876975f},       // 2.70158/8 - 1.70158/4
    {Easing::OutBack, 0.5f, 1.0876975f},
    {Easing::InBounce, 0.5f, 0.234375f},       // 1 - OutBounce(0.5)
    {Easing::OutBounce, 0.5f, 0.765625f},      // 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
    {Easing::OutBounce, 0.2f, 0.3025f},        // 7.5625 * 0.04
    {Easing::InOutBounce, 0.75f, 0.8828125f},  // (1 + OutBounce(0.5)) / 2
};

// One test covers the whole table, and EXPECT carries on after a failure, so the message names the
// curve and the time of each bad row.
TEST(EasingTest, MatchesFormulasAtSampleTimes) {
    for (const Sample& s : kSamples)
        EXPECT_NEAR(Ease(s.easing, s.t), s.expected, 2e-6) << EasingName(s.easing) << " at " << s.t;
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneAndClampsItsInput) {
    for (int i = 0; i < kEasingCount; ++i) {
        // Relies on the enum values running from 0 to kEasingCount - 1 without gaps; a curve added
        // within that range is then covered by itself.
        const auto e = static_cast<Easing>(i);
        EXPECT_NEAR(Ease(e, 0), 0, 1e-6) << EasingName(e);
        EXPECT_NEAR(Ease(e, 1), 1, 1e-6) << EasingName(e);
        // Exact equality is right here, unlike at the ends above: a clamped input goes through the
        // same calculation as the limit itself, so not even rounding may differ.
        EXPECT_EQ(Ease(e, -3), Ease(e, 0)) << EasingName(e);
        EXPECT_EQ(Ease(e, 7), Ease(e, 1)) << EasingName(e);
    }
}

TEST(EasingTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < kEasingCount; ++i) {
        const auto e = static_cast<Easing>(i);
        // Also fails if two curves share a name, since the name can lead back to only one of them.
        // An empty optional equals no easing, so a name that is not recognised fails too.
        EXPECT_EQ(EasingFromName(EasingName(e)), e);
    }
    EXPECT_FALSE(EasingFromName("Wobbly").has_value());
    EXPECT_FALSE(EasingFromName("").has_value());
}

}  // namespace
}  // namespace tween
