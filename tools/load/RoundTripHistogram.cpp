/*
 * Counts round trips in buckets that widen with the value and finds percentiles by walking them
 * from the smallest up. BucketOf and UpperEdgeOf describe the same layout in opposite directions,
 * so they must change together.
 */
#include "tools/load/RoundTripHistogram.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace marlin_tools {

// 100 us has exponent 6 and sub-bucket (100 >> 1) & 31 = 18, so it lands in bucket 64 + 18 = 82,
// which holds 100 and 101. Values from 2^41 us up share the last bucket.
size_t RoundTripHistogram::BucketOf(uint64_t micros) {
    if (micros < EXACT) return static_cast<size_t>(micros);
    const int exponent = std::min(static_cast<int>(std::bit_width(micros)) - 1, MAX_EXPONENT);
    const uint64_t clamped = std::min(micros, (uint64_t{2} << MAX_EXPONENT) - 1);
    const uint64_t sub = (clamped >> (exponent - SUB_BITS)) & ((uint64_t{1} << SUB_BITS) - 1);
    return EXACT + static_cast<size_t>(exponent - 6) * (size_t{1} << SUB_BITS) + static_cast<size_t>(sub);
}

uint64_t RoundTripHistogram::UpperEdgeOf(size_t bucket) {
    if (bucket < EXACT) return bucket;
    const size_t above = bucket - EXACT;
    const int exponent = static_cast<int>(above >> SUB_BITS) + 6;
    const uint64_t sub = above & ((size_t{1} << SUB_BITS) - 1);
    const uint64_t low = (uint64_t{1} << exponent) + (sub << (exponent - SUB_BITS));
    return low + (uint64_t{1} << (exponent - SUB_BITS)) - 1;
}

// Negative and non-finite times count as 0. The bound keeps the cast in range.
void RoundTripHistogram::Record(double seconds) {
    const double micros = std::isfinite(seconds) && seconds > 0 ? std::round(seconds * 1e6) : 0.0;
    const uint64_t value = micros >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(micros);
    ++buckets_[BucketOf(value)];
    ++count_;
    maxMicros_ = std::max(maxMicros_, value);
}

void RoundTripHistogram::Merge(const RoundTripHistogram& other) {
    for (size_t i = 0; i < BUCKETS; ++i) buckets_[i] += other.buckets_[i];
    count_ += other.count_;
    maxMicros_ = std::max(maxMicros_, other.maxMicros_);
}

double RoundTripHistogram::Percentile(double fraction) const {
    if (count_ == 0) return 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // The rank of the value asked for, 1-based: the smallest value with at least that share.
    const uint64_t rank = std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(fraction * static_cast<double>(count_))));
    uint64_t seen = 0;
    for (size_t i = 0; i < BUCKETS; ++i) {
        seen += buckets_[i];
        // A lone 100 us has the edge 101; the minimum brings it back to 100.
        if (seen >= rank) return static_cast<double>(std::min(UpperEdgeOf(i), maxMicros_)) / 1e6;
    }
    return Max();
}

}  // namespace marlin_tools
