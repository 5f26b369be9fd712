/*
 * Takes over one download's latest figures and works out the done share from them.
 */
#include "hotupdate/DownLoadProgress.h"

#include <algorithm>

namespace ResUpdate {

float DownLoadProgress::Progress() const {
    if (TotalSize == 0) return 1.0f;
    const double share = static_cast<double>(Size) / static_cast<double>(TotalSize);
    // A count beyond the total, such as 150 of 100, gives 1.
    return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

void DownLoadProgress::UpdateProgress(int64_t size, int64_t totalSize, float speed) {
    Size = size;
    TotalSize = totalSize;
    LoadSpeed = speed;
}

void DownLoadProgress::Reset() {
    Size = 0;
    TotalSize = 0;
}

}  // namespace ResUpdate
