#pragma once
// Progress of one set of resource downloads: files done and failed, bytes done and expected,
// speed. Main thread only.

#include <cstdint>

namespace ResUpdate {

class ResUpdateProgress {
public:
    int32_t SuccessNum = 0;
    int32_t FailedNum = 0;
    int32_t TotalNum = 0;
    int64_t Size = 0;
    int64_t TotalSize = 0;
    float LoadSpeed = 0;  // kilobytes per second

    float SizeKB() const { return static_cast<float>(Size) / 1024.0f; }
    float SizeMB() const { return static_cast<float>(Size) / 1024.0f / 1024.0f; }
    float totalSizeKB() const { return static_cast<float>(TotalSize) / 1024.0f; }
    float TotalSizeMB() const { return static_cast<float>(TotalSize) / 1024.0f / 1024.0f; }
    // 0 without a total; not clamped.
    float Progress() const;
    bool IsFinish() const { return SuccessNum + FailedNum == TotalNum; }
    bool IsSuccess() const { return FailedNum == 0; }
    // Zeroes the five counters; the speed stays.
    void Reset();
};

}  // namespace ResUpdate
