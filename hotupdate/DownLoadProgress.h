#pragma once
// The progress of one file's download as its callbacks see it: bytes done, bytes expected and
// the speed of the running attempt. A plain value; the downloader fills its copy on the main
// thread before each progress callback.

#include <cstdint>

namespace ResUpdate {

class DownLoadProgress {
public:
    int64_t Size = 0;       // bytes done, including those already on disk before a resume
    int64_t TotalSize = 0;  // bytes expected (the current response's length)
    float LoadSpeed = 0;    // kilobytes per second

    float SizeKB() const { return static_cast<float>(Size) / 1024.0f; }
    float SizeMB() const { return static_cast<float>(Size) / 1024.0f / 1024.0f; }
    float TotalSizeKB() const { return static_cast<float>(TotalSize) / 1024.0f; }
    float TotalSizeMB() const { return static_cast<float>(TotalSize) / 1024.0f / 1024.0f; }
    // 1 when nothing is expected, else the done share clamped to 0..1.
    float Progress() const;

    void UpdateProgress(int64_t size, int64_t totalSize, float speed);
    // Zeroes Size and TotalSize; the speed stays.
    void Reset();

    static void Describe(auto& d) {
        using P = DownLoadProgress;
        d.Class("ResUpdate.DownLoadProgress", "One file's download progress, as its progress callbacks see it");
        d.ReadOnly("Size", "bytes done, including those on disk before a resume", &P::Size);
        d.ReadOnly("TotalSize", "bytes expected", &P::TotalSize);
        d.ReadOnly("LoadSpeed", "speed of the running attempt, in kilobytes per second", &P::LoadSpeed);
        d.ReadOnly("SizeKB", "bytes done, in kilobytes", &P::SizeKB);
        d.ReadOnly("SizeMB", "bytes done, in megabytes", &P::SizeMB);
        d.ReadOnly("TotalSizeKB", "bytes expected, in kilobytes", &P::TotalSizeKB);
        d.ReadOnly("TotalSizeMB", "bytes expected, in megabytes", &P::TotalSizeMB);
        d.ReadOnly("Progress", "done share from 0 to 1; 1 when nothing is expected", &P::Progress);
    }
};

}  // namespace ResUpdate
