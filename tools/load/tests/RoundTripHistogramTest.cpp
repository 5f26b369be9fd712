/*
 * Checks a histogram of round-trip times against percentiles worked out from the full list of
 * samples. The broad test records each sample set, then compares count, maximum and four
 * percentiles with ExactPercentile. The others cover the empty histogram, times that are no valid
 * duration, and the merging of two histograms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/load/RoundTripHistogram.h"

namespace marlin_tools {
namespace {

// The exact percentile of a sorted list, by the same rank rule (smallest value with at least
// that share at or below it).
double ExactPercentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    // The rank counts from 1: five values at 0.5 give ceil(2.5) = 3, the third smallest. The lower
    // bound of 1 keeps a fraction of 0 from indexing before the start; the list itself must not be
    // empty.
    const size_t rank = std::max<size_t>(1, static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size()))));
    return values[rank - 1];
}

TEST(RoundTripHistogramTest, EmptyAnswersZero) {
    RoundTripHistogram h;
    EXPECT_EQ(h.Count(), 0u);
    EXPECT_EQ(h.Percentile(0.99), 0.0);
    EXPECT_EQ(h.Max(), 0.0);
}

TEST(RoundTripHistogramTest, PercentilesStayWithinThePrecisionOfTheBuckets) {
    struct Case {
        const char* name;
        std::vector<double> seconds;
    };
    std::vector<double> spread;
    for (int i = 1; i <= 1000; ++i) spread.push_back(i * 37e-6);  // 37 us .. 37 ms
    // With 990 fast samples out of 1000, p99 has rank 990 and is still 0.4 ms, while p100 is the
    // last slow one, 340 ms. An error of one rank at p99 would land on 250 ms.
    std::vector<double> skewed(990, 0.0004);
    for (int i = 0; i < 10; ++i) skewed.push_back(0.250 + i * 0.01);  // a slow tail of 1%
    const Case cases[] = {
        {"small exact values", {1e-6, 2e-6, 3e-6, 40e-6, 63e-6}},
        {"one value", {0.0123}},
        {"an even spread", spread},
        {"a slow tail", skewed},
        {"seconds long", {1.5, 2.5, 30.0}},
    };
    for (const Case& c : cases) {
        RoundTripHistogram h;
        for (double s : c.seconds) h.Record(s);
        EXPECT_EQ(h.Count(), c.seconds.size()) << c.name;
        // The maximum must be the recorded value itself, not the edge of a bucket.
        EXPECT_DOUBLE_EQ(h.Max(), *std::max_element(c.seconds.begin(), c.seconds.end())) << c.name;
        for (double fraction : {0.5, 0.9, 0.99, 1.0}) {
            const double exact = ExactPercentile(c.seconds, fraction);
            const double answer = h.Percentile(fraction);
            // Never below the true value, at most one bucket (1/32 of its octave, or 1 us) above.
            EXPECT_GE(answer, exact - 1e-9) << c.name << " p" << fraction * 100;
            EXPECT_LE(answer, exact * (1 + 1.0 / 32) + 1e-6 + 1e-9) << c.name << " p" << fraction * 100;
        }
    }
}

TEST(RoundTripHistogramTest, NegativeAndNonFiniteTimesCountAsZero) {
    RoundTripHistogram h;
    h.Record(-1);
    h.Record(std::nan(""));
    EXPECT_EQ(h.Count(), 2u);
    EXPECT_EQ(h.Max(), 0.0);
}

TEST(RoundTripHistogramTest, MergeAddsCountsAndKeepsTheLargest) {
    RoundTripHistogram a, b;
    for (int i = 0; i < 90; ++i) a.Record(0.001);
    for (int i = 0; i < 10; ++i) b.Record(0.200);
    a.Merge(b);
    EXPECT_EQ(a.Count(), 100u);
    EXPECT_DOUBLE_EQ(a.Max(), 0.200);
    // Of the 100 merged samples, rank 90 is the last 1 ms one and rank 91 the first 200 ms one, so
    // these two lines pin the step between them.
    EXPECT_LE(a.Percentile(0.90), 0.001 * (1 + 1.0 / 32));
    EXPECT_GE(a.Percentile(0.91), 0.200);
}

}  // namespace
}  // namespace marlin_tools
