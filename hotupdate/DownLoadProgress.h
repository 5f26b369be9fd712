#pragma once
// Progress of one download: bytes done and expected, speed.
// Temporary declaration, replaced by the download work (the threaded downloader's branch):
// only the members the resource update reads. Main thread only.

#include <cstdint>

namespace ResUpdate {

class DownLoadProgress {
public:
    int64_t Size = 0;
    int64_t TotalSize = 0;
    float LoadSpeed = 0;
};

}  // namespace ResUpdate
