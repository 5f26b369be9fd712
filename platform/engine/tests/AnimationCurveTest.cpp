// Animation curves: Hermite segments against hand-worked values, ends held, key order.
#include <gtest/gtest.h>

#include "platform/engine/AnimationCurve.h"

namespace engine {
namespace {

TEST(AnimationCurveTest, LinearAndEaseInOutAtSampleTimes) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    struct Row {
        float t, line, ease;
    };
    // Flat-ended Hermite from 0 to 1 is 3s^2 - 2s^3.
    const Row rows[] = {{-1, 0, 0}, {0, 0, 0}, {0.25f, 0.5f, 0.15625f}, {0.5f, 1, 0.5f}, {1, 2, 1}, {3, 4, 1}};
    for (const Row& r : rows) {
        EXPECT_NEAR(line.Evaluate(r.t), r.line, 1e-6) << r.t;
        EXPECT_NEAR(ease.Evaluate(r.t), r.ease, 1e-6) << r.t;
    }
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndAnEmptyCurveReadsZero) {
    AnimationCurve c;
    EXPECT_EQ(c.Evaluate(0.5f), 0);
    c.AddKey({1, 10, 0, 0});
    EXPECT_EQ(c.AddKey({0, 0, 0, 0}), 0);
    EXPECT_EQ(c.AddKey({0.5f, 5, 0, 0}), 1);
    EXPECT_NEAR(c.Evaluate(0.5f), 5, 1e-6);
    EXPECT_NEAR(c.Evaluate(0.75f), 7.5f, 1e-6);  // flat keys: halfway between 5 and 10
    EXPECT_NEAR(AnimationCurve::Constant(0, 1, 3).Evaluate(0.4f), 3, 1e-6);
}

}  // namespace
}  // namespace engine
