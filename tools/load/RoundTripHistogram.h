#pragma once
// Round-trip times of a load run in a fixed amount of memory, however long the run: buckets
// of whole microseconds, exact below 64 us and 32 to each doubling above (at most about 3%
// too high), plus the exact largest value. Percentiles answer with the upper edge of the
// bucket that holds them, never more than the largest value seen. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>

namespace marlin_tools {

class RoundTripHistogram {
public:
    void Record(double seconds);
    void Merge(const RoundTripHistogram& other);

    uint64_t Count() const { return count_; }
    // The time at or below which `fraction` (0..1) of the recorded times lie; 0 when empty.
    double Percentile(double fraction) const;
    double Max() const { return static_cast<double>(maxMicros_) / 1e6; }

private:
    static constexpr int SUB_BITS = 5;                    // 32 buckets per doubling
    static constexpr uint64_t EXACT = 64;                 // below this, one bucket per microsecond
    static constexpr int MAX_EXPONENT = 40;               // 2^40 us, about 12.7 days
    static constexpr size_t BUCKETS = EXACT + (MAX_EXPONENT - 6 + 1) * (size_t{1} << SUB_BITS);

    static size_t BucketOf(uint64_t micros);
    static uint64_t UpperEdgeOf(size_t bucket);

    std::array<uint64_t, BUCKETS> buckets_{};
    uint64_t count_ = 0;
    uint64_t maxMicros_ = 0;
};

}  // namespace marlin_tools
