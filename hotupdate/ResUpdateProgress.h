#pragma once
// Progress of the files of one resource update set.
// Temporary declaration, replaced by the flow work (the resource update flow).

#include <cstdint>

namespace ResUpdate {

class ResUpdateProgress {
public:
    int32_t SuccessNum = 0;
    int32_t FailedNum = 0;
    int32_t TotalNum = 0;
    int64_t Size = 0;
    int64_t TotalSize = 0;
    float LoadSpeed = 0;

    float SizeKB() const { return static_cast<float>(Size) / 1024.0f; }
    float SizeMB() const { return static_cast<float>(Size) / 1024.0f / 1024.0f; }
    float totalSizeKB() const { return static_cast<float>(TotalSize) / 1024.0f; }
    float TotalSizeMB() const { return static_cast<float>(TotalSize) / 1024.0f / 1024.0f; }
    float Progress() const { return TotalSize == 0 ? 0.0f : static_cast<float>(Size) / static_cast<float>(TotalSize); }
    bool IsFinish() const { return SuccessNum + FailedNum == TotalNum; }
    bool IsSuccess() const { return FailedNum == 0; }
    void Reset() { SuccessNum = FailedNum = TotalNum = 0; Size = TotalSize = 0; }
};

}  // namespace ResUpdate
