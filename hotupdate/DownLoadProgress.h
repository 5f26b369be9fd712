#pragma once
// Progress of one download: bytes done, bytes expected, speed.
// Temporary declaration, replaced by the download work (the threaded downloader).

#include <algorithm>
#include <cstdint>

namespace ResUpdate {

class DownLoadProgress {
public:
    int64_t Size = 0;
    int64_t TotalSize = 0;
    float LoadSpeed = 0;

    float SizeKB() const { return static_cast<float>(Size) / 1024.0f; }
    float SizeMB() const { return static_cast<float>(Size) / 1024.0f / 1024.0f; }
    float TotalSizeKB() const { return static_cast<float>(TotalSize) / 1024.0f; }
    float TotalSizeMB() const { return static_cast<float>(TotalSize) / 1024.0f / 1024.0f; }
    float Progress() const {
        if (TotalSize == 0) return 1.0f;
        return std::clamp(static_cast<float>(Size) / static_cast<float>(TotalSize), 0.0f, 1.0f);
    }
    void UpdateProgress(int64_t size, int64_t totalSize, float speed) {
        Size = size;
        TotalSize = totalSize;
        LoadSpeed = speed;
    }
    void Reset() { Size = TotalSize = 0; }
};

}  // namespace ResUpdate
